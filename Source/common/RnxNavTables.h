#ifndef KVORINEX_RNXNAVTABLES_H
#define KVORINEX_RNXNAVTABLES_H

// Facts of broadcast navigation messages per satellite system, shared by the navigation reader and
// writer.

#include <cstdint>

// Broadcast-orbit lines after the first line of a message: GLONASS 3; GPS, Galileo, BeiDou, QZSS and
// NavIC/IRNSS 7; 0 for systems without a message layout (SBAS, mixed, none).
uint16_t RnxGetNavOrbitLineCount(uint32_t uSystem);
// eRNX_TIMESYSTEM of a message's time of clock: GPS, UTC (GLONASS), GAL, BDT, QZS, IRN; 0 otherwise.
uint32_t RnxGetNavTimeSystem(uint32_t uSystem);
// The values of a broadcast-orbit line that may stay blank although the line is not the message's last
// (spares, and the QZSS TGD), as bit p-1 for value p; the line is named by the orbit lines left,
// itself included. On a message's last line every value may be blank.
uint32_t RnxGetNavOrbitBlankMask(uint32_t uSystem, uint16_t uLinesLeft);

#endif
