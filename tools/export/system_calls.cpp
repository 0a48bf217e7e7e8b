/*
 * Holds one mutable call table, built on first use.
 */
#include "tools/export/system_calls.h"

namespace feeder_export {

SystemCalls& System() {
  static SystemCalls calls;
  return calls;
}

}  // namespace feeder_export
