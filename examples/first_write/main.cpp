// first_write FOLDER: writes the GPS navigation file FOLDER/first.rnx from one message.
#include <cstdio>

#include "KvoRinex.h"

// The writer reports here what it could not write; every call also returns its code.
struct CErrors : IRnxErrorListener {
    unsigned uErrors = 0;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        std::fprintf(stderr, "%s: code %u\n", rsName.c_str(), static_cast<unsigned>(reCode));
        ++uErrors;   // eRNX_E_FILE_WRITE_ERROR: a folder or file that cannot be made
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& ro) override
    {
        std::fprintf(stderr, "%s: code %u, label %u\n", ro.sFileName.c_str(), ro.uCode, ro.uLabel);
        return eRNX_S_OK;
    }
};
int main(int argc, char** argv)
{
    RNX_GPSEPHEMERIS o;   // G05 of 2020-05-18 00:00:00 GPS, as broadcast
    o.uSystem = eRNX_SYS_GPS; o.uSatellite = 5; o.oToc = {eRNX_TIME_GPS, 2020, 5, 18, 0, 0, 0.0};
    o.dClockBias = -1.28676183522e-05; o.dClockDrift = -6.82121026330e-13; o.uIODE = 21; o.dCrs = -23.90625;
    o.dDeltaN = 5.16414367874e-09; o.dM0 = 0.118411737536; o.dCuc = -1.10268592834e-06; o.dE = 5.85496623535e-03;
    o.dCus = 4.28594648838e-06; o.dSqrtA = 5153.65635681; o.dToe = 86400; o.dCic = -2.04890966415e-08;
    o.dOmega0 = -2.07386434427; o.dCis = -7.45058059692e-09; o.dI0 = 0.952225034326; o.dCrc = 288.28125;
    o.dOmega = 0.792294398722; o.dOmegaDot = -8.55142762986e-09; o.dIdot = -1.65364030933e-10; o.uCodesOnL2 = 1;
    o.uWeek = 2106; o.fSvAccuracy = 2.0f; o.dTgd = -1.11758708954e-08; o.uIODC = 21; o.dTransmissionTime = 85206;
    o.uFitInterval = 4;
    CErrors oErrors;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oErrors);   // before CreateInput...: each input takes the facade's
    IRnxWriterInputNav* pNav = nullptr;
    pWriter->CreateInputNav(pNav, 1u << eRNX_SYS_GPS);   // one file: GPS
    eRNX_ERROR e = pNav->SetOutputDirectory(argc > 1 ? argv[1] : ".", eRNX_SYS_GPS);   // made when missing
    if (e == eRNX_S_OK)
        e = pNav->OpenFile("first.rnx");
    if (e == eRNX_S_OK)   // 0: the message is in the file; anything else: refused, nothing written
        e = pNav->WriteGpsEphemeris(o);
    pNav->Release();   // finishes the file
    ReleaseRnxWriter(pWriter);
    return e == eRNX_S_OK && oErrors.uErrors == 0 ? 0 : 1;
}
