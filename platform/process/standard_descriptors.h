// The standard descriptors 0-2 of a program started with some of them closed.
#pragma once

// Opens /dev/null on each of the descriptors 0-2 that is closed, so that no file, socket or
// display connection the program opens later takes its number, and with it what is written
// to standard output or standard error. Each is opened close-on-exec, which tells a later
// check that the caller gave no such descriptor. Call it first thing in main. False, with
// errno set, when /dev/null cannot be opened.
bool OpenClosedStandardDescriptors();
