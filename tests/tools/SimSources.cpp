// The simulator's pure parts live with the z31 tool, which is not a library;
// they are compiled into this test from the tool's own sources.
#include "../../tools/z31/SimEm31.cpp"
#include "../../tools/z31/SimField.cpp"
#include "../../tools/z31/SimNmea.cpp"
#include "../../tools/z31/SimOptions.cpp"
#include "../../tools/z31/SimWalker.cpp"
