// Identification of a host data source and of the same bytes as a file: both give the same
// result, the source is closed afterwards, and IsRinexFileSupported takes any result.
// Input: one settings byte, then the text.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "IRnxReader.h"
#include "fuzz_input.h"
#include "fuzz_scratch.h"
#include "fuzz_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    CFuzzInput oIn(pData, uSize);
    const uint8_t uSettings = oIn.U8();
    const std::string sText = oIn.Rest();

    CFuzzSource oSource(sText, "identify");
    oSource.bFailOpen = (uSettings & 0x81) == 0x81;
    oSource.bFailName = (uSettings & 0x82) == 0x82;
    RNX_RINEXVERSIONTYPE2 oResult;
    oResult.uVersionCode = 0xDEAD;   // what the caller held before must not matter
    const eRNX_ERROR eSource = IdentifyDataSource(&oSource, oResult);
    if (oSource.IsOpen()) {
        std::fprintf(stderr, "fuzz: IdentifyDataSource left the source open (result %u)\n", unsigned(eSource));
        std::abort();
    }
    (void)IsRinexFileSupported(oResult);

    // The same bytes as a file: the file source follows the same line rules.
    if ((uSettings & 0x80) == 0 && (uSettings & 0x40) != 0) {
        const std::string sPath = fuzzscratch::Fresh() + "/identify.rnx";
        {
            std::ofstream oOut(sPath, std::ios::binary);
            oOut << sText;
        }
        RNX_RINEXVERSIONTYPE2 oFile;
        const eRNX_ERROR eFile = IdentifyFile(sPath, oFile);
        if (eFile != eSource || (eFile == eRNX_S_OK && (oFile.uVersionCode != oResult.uVersionCode ||
                                                        oFile.uFileType != oResult.uFileType ||
                                                        oFile.uSatSystem != oResult.uSatSystem))) {
            std::fprintf(stderr, "fuzz: IdentifyFile gives %u (%u/%u/%u), IdentifyDataSource %u (%u/%u/%u)\n",
                         unsigned(eFile), unsigned(oFile.uVersionCode), unsigned(oFile.uFileType),
                         unsigned(oFile.uSatSystem), unsigned(eSource), unsigned(oResult.uVersionCode),
                         unsigned(oResult.uFileType), unsigned(oResult.uSatSystem));
            std::abort();
        }
    }

    // Any combination, valid or not.
    RNX_RINEXVERSIONTYPE2 oAny;
    CFuzzInput oTail(pData, uSize < 13 ? uSize : 13);
    oTail.U8();
    oAny.uVersionCode = oTail.U32();
    oAny.uFileType = oTail.U32();
    oAny.uSatSystem = oTail.U32();
    (void)IsRinexFileSupported(oAny);
    return 0;
}
