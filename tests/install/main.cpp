// Host program of the install test: it sees only the installed public headers
// and the exported functions of libkvorinex.
#include "KvoRinex.h"

#include <cstdio>

int main()
{
    RNX_RINEXVERSIONTYPE2 oType;
    oType.uVersionCode = 11;   // 3.04
    oType.uFileType = 1;       // observation
    oType.uSatSystem = 1;
    if (!IsRinexFileSupported(oType)) {
        std::fprintf(stderr, "IsRinexFileSupported refused observation 3.04\n");
        return 1;
    }
    return 0;
}
