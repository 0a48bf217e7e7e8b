// Counts the operator new calls of this test program between a start and a stop.
#pragma once

void StartCountingAllocations();
long StopCountingAllocations();  // the number counted since the start
