#ifndef KVORINEX_EXAMPLES_RNXINFO_H
#define KVORINEX_EXAMPLES_RNXINFO_H

// What the summaries of rnxinfo share.

#include <cstdint>
#include <string>

#include "IRnxReader.h"

const char* RnxInfoLabelText(uint32_t uLabel);
std::string RnxInfoEpochText(const RNX_DATETIME& roEpoch);
// Reads a navigation file and prints its summary; 0 when it was read.
int RnxInfoReportNav(const std::string& rsPath);

#endif
