// Navigation header lines (IONOSPHERIC CORR, TIME SYSTEM CORR) and data records of every system.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RnxKeywordWriter.h"
#include "nav_writer_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
// The label is followed directly by CR LF, without blanks up to column 80. Expected texts must
// therefore fill exactly 60 columns in front of it.
const std::string kIono = "IONOSPHERIC CORR\r\n";
const std::string kTime = "TIME SYSTEM CORR\r\n";

RNX_IONOCORR Iono(uint32_t uType, uint32_t uSatellite, std::vector<double> vValues)
{
    RNX_IONOCORR oCorrection;
    oCorrection.uType = uType;
    oCorrection.uTransmittingSatId = uSatellite;
    oCorrection.vCoefficients = std::move(vValues);
    return oCorrection;
}

// The records of the deduplication cases, in the order given.
std::vector<RNX_IONOCORR> DedupRecords()
{
    // Satellite 3 comes last of the three GPSA records, so a rule that took the first record would
    // pick 7 and be noticed. The Galileo record has three coefficients on purpose: versions differ
    // in how they write the fourth field.
    return {Iono(eRNX_IONO_GPSA, 7, {1.0, 2.0, 3.0, 4.0}),
            Iono(eRNX_IONO_GPSA, RNX_IONOCORR::UnknownSatId, {5.0, 6.0, 7.0, 8.0}),
            Iono(eRNX_IONO_GPSA, 3, {0.1118e-07, -0.7451e-08, -0.5960e-07, 0.1192e-06}),
            Iono(eRNX_IONO_GAL, RNX_IONOCORR::UnknownSatId, {0.1248e+03, 0.5039, 0.2377e-01})};
}

// Columns count from 1, as in format descriptions, so uFirstColumn must be at least 1. A line that
// is too short gives "<short>", which fails the comparison with a readable text where substr could
// throw or return less. Field(line, 62, 19) needs 80 characters.
std::string Field(const std::string& rsLine, size_t uFirstColumn, size_t uLength)
{
    return rsLine.size() >= uFirstColumn - 1 + uLength ? rsLine.substr(uFirstColumn - 1, uLength) : std::string("<short>");
}

// Length of a line without its CR LF.
size_t Width(const std::string& rsLine)
{
    // A line shorter than two characters gives 0, since the subtraction would otherwise wrap
    // around.
    return rsLine.size() >= 2 ? rsLine.size() - 2 : 0;
}

const std::string kBlank19(19, ' ');
const std::string kBlankThenMinusTwo = kBlank19 + "-2.000000000000D+00";

} // namespace

// ---- IONOSPHERIC CORR ----

// The 3.02 line has no time mark and no satellite: records with a satellite are left out, and one
// line per type is written.
TEST(NavHeaderFormatters, UpToVersion302OneLinePerTypeWithoutSatellites)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_302);
    std::string sText;
    EXPECT_EQ(oWriter.WriteIonosphericCorrs(sText, DedupRecords()), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sText, "GAL    1.2480D+02  5.0390D-01  2.3770D-02  0.0000D+00       " + kIono +
                         "GPSA   5.0000D+00  6.0000D+00  7.0000D+00  8.0000D+00       " + kIono);
    std::vector<RNX_IONOCORR> vTwo = {Iono(eRNX_IONO_GPSB, RNX_IONOCORR::UnknownSatId, {1.0, 2.0, 3.0, 4.0}),
                                      Iono(eRNX_IONO_GPSB, RNX_IONOCORR::UnknownSatId, {5.0, 6.0, 7.0, 8.0})};
    EXPECT_EQ(oWriter.WriteIonosphericCorrs(sText, vTwo), eRNX_S_OK);
    EXPECT_EQ(sText, "GPSB   1.0000D+00  2.0000D+00  3.0000D+00  4.0000D+00       " + kIono);
    RNX_IONOCORR oMarked = vTwo[0];
    oMarked.transmissionTime.uWeek = 0;
    oMarked.transmissionTime.uMilliseconds = 0;
    EXPECT_EQ(oWriter.WriteIonosphericCorr(sText, oMarked), eRNX_W_DATA_INVALID);
}

TEST(NavHeaderFormatters, From303EveryRecordWithSatelliteAndGalileoWithoutFourthValue)
{
    // Nothing is dropped here: GPSA comes out as 03, 07 and then the record with unknown
    // satellite, whose number stays blank. The 19 blanks after the Galileo values are the empty
    // fourth field of 12 columns plus the 7 columns up to the label.
    CRnxKeywordWriter oWriter(eRNX_VERSION_303);
    std::string sText;
    EXPECT_EQ(oWriter.WriteIonosphericCorrs(sText, DedupRecords()), eRNX_S_OK);
    EXPECT_EQ(sText, "GAL    1.2480D+02  5.0390D-01  2.3770D-02" + std::string(19, ' ') + kIono +
                         "GPSA   1.1180D-08 -7.4510D-09 -5.9600D-08  1.1920D-07   03  " + kIono +
                         "GPSA   1.0000D+00  2.0000D+00  3.0000D+00  4.0000D+00   07  " + kIono +
                         "GPSA   5.0000D+00  6.0000D+00  7.0000D+00  8.0000D+00       " + kIono);
}

TEST(NavHeaderFormatters, TimeMarkLetterFromTheHourOfTheTransmission)
{
    struct Case {
        uint16_t uWeek;
        uint32_t uMilliseconds;
        char cMark;
    };
    const Case aCases[] = {{2000, 18000999u, 'F'}, {2000, 2u * 86400000u + 3600000u, 'B'},
                           {0xFFFF, 18000999u, ' '}, {2000, 0xFFFFFFFFu, ' '}, {2000, 86399999u, 'X'}};
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    for (const Case& roCase : aCases) {
        RNX_IONOCORR oCorrection = Iono(eRNX_IONO_GPSA, 12, {0.0, -1.2345e-8, 0.0, 0.0});
        oCorrection.transmissionTime.uWeek = roCase.uWeek;
        oCorrection.transmissionTime.uMilliseconds = roCase.uMilliseconds;
        std::string sLine;
        EXPECT_EQ(oWriter.WriteIonosphericCorr(sLine, oCorrection), eRNX_S_OK);
        EXPECT_EQ(sLine, "GPSA   0.0000D+00 -1.2345D-08  0.0000D+00  0.0000D+00 " + std::string(1, roCase.cMark) +
                             " 12  " + kIono)
            << roCase.uMilliseconds;
    }
}

// What the reader would refuse, or take back as another value, is not written.
TEST(NavHeaderFormatters, IonosphericCorrTheReaderCannotTakeBackIsRefused)
{
    RNX_IONOCORR oMarked = Iono(eRNX_IONO_BDSA, 12, {1.0, 2.0, 3.0, 4.0});
    oMarked.transmissionTime.uWeek = 0;
    oMarked.transmissionTime.uMilliseconds = 3600000u;
    RNX_IONOCORR oUnmarked = Iono(eRNX_IONO_BDSB, RNX_IONOCORR::UnknownSatId, {1.0, 2.0, 3.0, 4.0});
    struct Case {
        const char* pName;
        uint32_t uVersion;
        RNX_IONOCORR oCorrection;
        eRNX_ERROR eExpected;
    };
    const Case aCases[] = {
        {"NaN coefficient", eRNX_VERSION_304, Iono(eRNX_IONO_GPSA, 1, {1.0, kNaN, 3.0, 4.0}), eRNX_W_DATA_INVALID},
        {"three GPS coefficients", eRNX_VERSION_302, Iono(eRNX_IONO_GPSB, 1, {1.0, 2.0, 3.0}), eRNX_W_DATA_INVALID},
        {"five coefficients", eRNX_VERSION_304, Iono(eRNX_IONO_GPSB, 1, {1.0, 2.0, 3.0, 4.0, 5.0}),
         eRNX_W_DATA_INVALID},
        {"Galileo fourth non-zero", eRNX_VERSION_304, Iono(eRNX_IONO_GAL, 1, {1.0, 2.0, 3.0, 4.0}),
         eRNX_W_DATA_INVALID},
        {"Galileo fourth non-zero, 3.02", eRNX_VERSION_302, Iono(eRNX_IONO_GAL, 1, {1.0, 2.0, 3.0, 4.0}),
         eRNX_W_DATA_INVALID},
        {"Galileo fourth zero", eRNX_VERSION_304, Iono(eRNX_IONO_GAL, 1, {1.0, 2.0, 3.0, 0.0}), eRNX_S_OK},
        {"Galileo two", eRNX_VERSION_304, Iono(eRNX_IONO_GAL, 1, {1.0, 2.0}), eRNX_W_DATA_INVALID},
        {"satellite 100", eRNX_VERSION_304, Iono(eRNX_IONO_GPSA, 100, {1.0, 2.0, 3.0, 4.0}), eRNX_W_DATA_INVALID},
        {"type 0", eRNX_VERSION_304, Iono(0, 1, {1.0, 2.0, 3.0, 4.0}), eRNX_W_DATA_INVALID},
        {"BeiDou marked, 3.04", eRNX_VERSION_304, oMarked, eRNX_S_OK},
        {"BeiDou unmarked, 3.03", eRNX_VERSION_303, oUnmarked, eRNX_W_DATA_INVALID},
        {"BeiDou unmarked, 3.02", eRNX_VERSION_302, oUnmarked, eRNX_S_OK},
    };
    for (const Case& roCase : aCases) {
        CRnxKeywordWriter oWriter(roCase.uVersion);
        std::string sLine = "previous";
        EXPECT_EQ(oWriter.WriteIonosphericCorr(sLine, roCase.oCorrection), roCase.eExpected) << roCase.pName;
        if (roCase.eExpected != eRNX_S_OK) {
            EXPECT_EQ(sLine, "previous") << roCase.pName;
        }
    }
    // In a list the others are still written.
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    std::string sText;
    EXPECT_EQ(oWriter.WriteIonosphericCorrs(sText, {oUnmarked, oMarked}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sText, "BDSA   1.0000D+00  2.0000D+00  3.0000D+00  4.0000D+00 B 12  " + kIono);
}

TEST(NavHeaderFormatters, EmptyListsGiveEmptyTexts)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    // The old text shows that the writer replaces the content of the string and does not append to
    // it, even when there is nothing to write.
    std::string sText = "old";
    EXPECT_EQ(oWriter.WriteIonosphericCorrs(sText, {}), eRNX_S_OK);
    EXPECT_EQ(sText, "");
    sText = "old";
    EXPECT_EQ(oWriter.WriteTimeSystemCorrs(sText, {}), eRNX_S_OK);
    EXPECT_EQ(sText, "");
}

TEST(NavHeaderFormatters, DuplicateTypesKeepTheFirstRecordInOrder)
{
    // The input mixes the types so that both rules show: the first record of a type stays, and the
    // survivors keep their order. GPSB keeps satellite 5 although 2 follows, unlike the
    // smallest-satellite choice of WriteIonosphericCorrs().
    std::vector<RNX_IONOCORR> vList = {Iono(eRNX_IONO_GPSB, 5, {}), Iono(eRNX_IONO_GPSA, 1, {}),
                                       Iono(eRNX_IONO_GPSB, 2, {}), Iono(eRNX_IONO_GAL, 1, {}),
                                       Iono(eRNX_IONO_GPSA, 9, {})};
    RnxRemoveDuplicateIonoCorrTypes(vList);
    ASSERT_EQ(vList.size(), 3u);
    EXPECT_EQ(vList[0].uTransmittingSatId, 5u);
    EXPECT_EQ(vList[1].uTransmittingSatId, 1u);
    EXPECT_EQ(vList[2].uType, uint32_t(eRNX_IONO_GAL));
}

// ---- TIME SYSTEM CORR ----

TEST(NavHeaderFormatters, TimeSystemCorrSourceColumns)
{
    struct Case {
        uint32_t uProvider;
        uint8_t uSatellite;
        int32_t iUtcId;
        const char* pColumns51to60;
    };
    // Without provider or satellite, with both, or with a provider outside the table the reader
    // would refuse the line or read another one back: those are refused.
    const Case aCases[] = {{eRNX_SBASPROVIDER_WAAS, 0, 2, " WAAS   2 "},
                           {0, 27, 0, " S27    0 "},
                           {0, 0, 5, nullptr},
                           {eRNX_SBASPROVIDER_EGNOS, 27, 12, nullptr},
                           {7, 0, 1, nullptr},
                           {0, 100, 1, nullptr},
                           {eRNX_SBASPROVIDER_MSAS, 0, 100, nullptr}};
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    for (const Case& roCase : aCases) {
        RNX_TIMESYSCORR oCorrection;
        oCorrection.uType = eRNX_TSC_SBUT;
        oCorrection.dA0 = -0.9313225746e-09;
        oCorrection.dA1 = 0.0;
        oCorrection.uRefTime = 233472;
        oCorrection.uRefWeek = 2106;
        oCorrection.uSbasProvider = roCase.uProvider;
        oCorrection.uSbasSatellite = roCase.uSatellite;
        oCorrection.iUtcId = roCase.iUtcId;
        std::string sLine = "previous";
        if (roCase.pColumns51to60 == nullptr) {
            EXPECT_EQ(oWriter.WriteTimeSystemCorr(sLine, oCorrection), eRNX_W_DATA_INVALID);
            EXPECT_EQ(sLine, "previous");
            continue;
        }
        EXPECT_EQ(oWriter.WriteTimeSystemCorr(sLine, oCorrection), eRNX_S_OK);
        EXPECT_EQ(sLine, "SBUT -9.3132257460D-10 0.000000000D+00 233472 2106" + std::string(roCase.pColumns51to60) + kTime);
    }
}

// A blank a0 or a1 would read back as 0.0, a three-digit exponent or a reference time of eight
// digits moves the later columns, and source columns outside SBUT make the reader refuse the line.
TEST(NavHeaderFormatters, TimeSystemCorrTheReaderCannotTakeBackIsRefused)
{
    struct Case {
        const char* pName;
        uint32_t uType;
        double dA0;
        double dA1;
        uint32_t uRefTime;
        uint8_t uSatellite;
        int32_t iUtcId;
    };
    const Case aCases[] = {{"a0 NaN", eRNX_TSC_GPUT, kNaN, 1.5e-15, 7, 0, 0},
                           {"a1 NaN", eRNX_TSC_GPUT, 1.0, kNaN, 7, 0, 0},
                           {"a0 three-digit exponent", eRNX_TSC_GPUT, -1.021405183e+241, 0.0, 7, 0, 0},
                           {"a1 three-digit exponent", eRNX_TSC_GAUT, 0.0, -1.5e-150, 7, 0, 0},
                           {"T of eight digits", eRNX_TSC_GPUT, 0.0, 0.0, 10000000u, 0, 0},
                           {"satellite outside SBUT", eRNX_TSC_GPUT, 0.0, 0.0, 7, 20, 0},
                           {"UTC identifier outside SBUT", eRNX_TSC_GAUT, 0.0, 0.0, 7, 0, 3},
                           {"type 13", 13, 0.0, 0.0, 7, 0, 0}};
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    for (const Case& roCase : aCases) {
        RNX_TIMESYSCORR oCorrection;
        oCorrection.uType = roCase.uType;
        oCorrection.dA0 = roCase.dA0;
        oCorrection.dA1 = roCase.dA1;
        oCorrection.uRefTime = roCase.uRefTime;
        oCorrection.uSbasSatellite = roCase.uSatellite;
        oCorrection.iUtcId = roCase.iUtcId;
        std::string sLine = "previous";
        EXPECT_EQ(oWriter.WriteTimeSystemCorr(sLine, oCorrection), eRNX_W_DATA_INVALID) << roCase.pName;
        EXPECT_EQ(sLine, "previous") << roCase.pName;
    }
    RNX_TIMESYSCORR oWidest;
    oWidest.uType = eRNX_TSC_GPUT;
    oWidest.dA0 = -1.0214051830e+24;
    oWidest.dA1 = -9.999999999e-99;
    oWidest.uRefTime = 9999999;
    oWidest.uRefWeek = 65535;
    std::string sLine;
    EXPECT_EQ(oWriter.WriteTimeSystemCorr(sLine, oWidest), eRNX_S_OK);
    EXPECT_EQ(sLine, "GPUT -1.0214051830D+24-9.999999999D-99999999965535          " + kTime);
}

TEST(NavHeaderFormatters, TimeSystemCorrListKeepsOrderAndLeavesOutWhatItRefuses)
{
    RNX_TIMESYSCORR oFirst;
    oFirst.uType = eRNX_TSC_GPUT;
    oFirst.dA0 = 0.5;
    oFirst.dA1 = 1.5e-15;
    oFirst.uRefTime = 7;
    oFirst.uRefWeek = 1;
    RNX_TIMESYSCORR oSecond;
    oSecond.uType = eRNX_TSC_GAUT;
    RNX_TIMESYSCORR oRefused = oFirst;
    oRefused.dA0 = kNaN;
    CRnxKeywordWriter oWriter(eRNX_VERSION_302);
    std::string sText;
    EXPECT_EQ(oWriter.WriteTimeSystemCorrs(sText, {oFirst, oRefused, oSecond}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sText, "GPUT  5.0000000000D-01 1.500000000D-15      7    1" + std::string(10, ' ') + kTime +
                         "GAUT  0.0000000000D+00 0.000000000D+00      0    0          " + kTime);
}

// ---- SV / EPOCH / SV CLK ----

TEST(NavRecordFormatters, SecondsAreRoundedWithMinuteCarry)
{
    struct Case {
        RNX_DATETIME oToc;
        const char* pColumns1to23;
    };
    const Case aCases[] = {{MakeEpoch(eRNX_TIME_GPS, 2019, 3, 31, 23, 59, 59.6), "G05 2019 04 01 00 00 00"},
                           {MakeEpoch(eRNX_TIME_GPS, 2019, 3, 31, 23, 58, 59.4), "G05 2019 03 31 23 58 59"},
                           {MakeEpoch(eRNX_TIME_GPS, 2019, 3, 31, 12, 0, 30.5), "G05 2019 03 31 12 00 31"},
                           {MakeEpoch(eRNX_TIME_GPS, 2019, 3, 31, 12, 0, 30.4), "G05 2019 03 31 12 00 30"},
                           // 60 seconds, as a file line may hold them, are the next minute.
                           {MakeEpoch(eRNX_TIME_GPS, 2019, 12, 31, 23, 59, 60.0), "G05 2020 01 01 00 00 00"},
                           {MakeEpoch(eRNX_TIME_GPS, 2019, 3, 31, 12, 7, 60.4), "G05 2019 03 31 12 08 00"}};
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    for (const Case& roCase : aCases) {
        std::string sLine;
        ASSERT_EQ(oWriter.FormatSvEpochSvClk(sLine, eRNX_SYS_GPS, 5, roCase.oToc, -1.2345e-4, 2.5e-12, 0.0),
                  eRNX_S_OK);
        EXPECT_EQ(sLine, std::string(roCase.pColumns1to23) + "-1.234500000000D-04 2.500000000000D-12 0.000000000000D+00\r\n");
    }
}

TEST(NavRecordFormatters, InvalidTimesOfClockAndSystemsAreRefused)
{
    const double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        uint32_t uSystem;
        RNX_DATETIME oToc;
    };
    const Case aCases[] = {{eRNX_SYS_GPS, MakeEpoch(0, 2020, 1, 1, 0, 0, 0.0)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 60, 0.0)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, kNaN)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, kInf)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, -kInf)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, -0.6)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 2, 30, 0, 0, 0.0)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 1e300)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 119.6)},
                           {eRNX_SYS_GPS, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 25, 0, 0.0)},
                           {9, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0)},
                           {0xFFFFFFFFu, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0)}};
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    for (const Case& roCase : aCases) {
        std::string sLine = "previous";
        EXPECT_EQ(oWriter.FormatSvEpochSvClk(sLine, roCase.uSystem, 1, roCase.oToc, 0.0, 0.0, 0.0),
                  eRNX_W_DATA_INVALID)
            << roCase.oToc.dSeconds;
        EXPECT_EQ(sLine, "previous");
        RNX_GPSEPHEMERIS oRecord = NavGpsRecord(1, roCase.oToc, roCase.uSystem);
        EXPECT_EQ(oWriter.FormatGpsNavRecord(sLine, oRecord), eRNX_W_DATA_INVALID);
        EXPECT_EQ(sLine, "previous");
    }
}

// A NaN is written blank only where the reader takes a blank: spares, the QZSS TGD, the last orbit line.
TEST(NavRecordFormatters, NotANumberOnlyWhereAValueMayBeLeftOut)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    std::string sLine = "previous";
    EXPECT_EQ(oWriter.FormatSvEpochSvClk(sLine, eRNX_SYS_GALILEO, 12, MakeEpoch(eRNX_TIME_GAL, 2020, 5, 6, 7, 8, 9.0),
                                         kNaN, 1.0, -1.0),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(sLine, "previous");

    const RNX_DATETIME oToc = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0);
    struct Case {
        const char* pName;
        std::function<eRNX_ERROR(std::string&)> fnFormat;
        eRNX_ERROR eExpected;
    };
    const Case aCases[] = {
        {"GPS Crs", [&](std::string& rs) { RNX_GPSEPHEMERIS o = NavGpsRecord(7, oToc); o.dCrs = kNaN;
                                            return oWriter.FormatGpsNavRecord(rs, o); }, eRNX_W_DATA_INVALID},
        {"GPS TGD", [&](std::string& rs) { RNX_GPSEPHEMERIS o = NavGpsRecord(7, oToc); o.dTgd = kNaN;
                                            return oWriter.FormatGpsNavRecord(rs, o); }, eRNX_W_DATA_INVALID},
        {"GPS accuracy", [&](std::string& rs) { RNX_GPSEPHEMERIS o = NavGpsRecord(7, oToc);
                                                 o.fSvAccuracy = std::numeric_limits<float>::quiet_NaN();
                                                 return oWriter.FormatGpsNavRecord(rs, o); }, eRNX_W_DATA_INVALID},
        {"GPS transmission time", [&](std::string& rs) { RNX_GPSEPHEMERIS o = NavGpsRecord(7, oToc);
                                                          o.dTransmissionTime = kNaN;
                                                          return oWriter.FormatGpsNavRecord(rs, o); }, eRNX_S_OK},
        {"QZSS TGD", [&](std::string& rs) { RNX_GPSEPHEMERIS o = NavGpsRecord(3, oToc, eRNX_SYS_QZSS); o.dTgd = kNaN;
                                             return oWriter.FormatQzssNavRecord(rs, o); }, eRNX_S_OK},
        {"Galileo spare", [&](std::string& rs) { RNX_GALEPHEMERIS o = NavGalileoRecord(4, oToc); o.dSpare1 = kNaN;
                                                  return oWriter.FormatGalileoNavRecord(rs, o); }, eRNX_S_OK},
        {"Galileo SISA", [&](std::string& rs) { RNX_GALEPHEMERIS o = NavGalileoRecord(4, oToc); o.dSISA = kNaN;
                                                 return oWriter.FormatGalileoNavRecord(rs, o); }, eRNX_W_DATA_INVALID},
        {"BeiDou spare", [&](std::string& rs) { RNX_BDSEPHEMERIS o = NavBeidouRecord(4, oToc);
                                                 o.oToc.uTimeSystem = eRNX_TIME_BDT;
                                                 o.dSpare2 = kNaN;
                                                 return oWriter.FormatBeidouNavRecord(rs, o); }, eRNX_S_OK},
    };
    for (const Case& roCase : aCases) {
        std::string sText = "previous";
        EXPECT_EQ(roCase.fnFormat(sText), roCase.eExpected) << roCase.pName;
        if (roCase.eExpected != eRNX_S_OK)
            EXPECT_EQ(sText, "previous") << roCase.pName;
        else
            EXPECT_NE(sText.find(kBlank19), std::string::npos) << roCase.pName;
    }
}

// ---- records ----

TEST(NavRecordFormatters, GpsRecordLayout)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    std::string sText;
    ASSERT_EQ(oWriter.FormatGpsNavRecord(sText, NavGpsRecord(7, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0))),
              eRNX_S_OK);
    const std::vector<std::string> vLines = NavLines(sText);
    ASSERT_EQ(vLines.size(), 8u);
    EXPECT_EQ(vLines[0], "G07 2020 01 01 02 00 00-1.234500000000D-04 2.500000000000D-12 0.000000000000D+00\r\n");
    EXPECT_EQ(vLines[1], "     1.700000000000D+01 1.250000000000D+01 0.000000000000D+00 0.000000000000D+00\r\n");
    EXPECT_EQ(Field(vLines[2], 24, 19), " 1.230000000000D-02");
    EXPECT_EQ(Field(vLines[2], 62, 19), " 5.153650000000D+03");
    EXPECT_EQ(Field(vLines[3], 5, 19), " 8.640000000000D+04");
    EXPECT_EQ(vLines[5], "     0.000000000000D+00 1.000000000000D+00 2.086000000000D+03 0.000000000000D+00\r\n");
    EXPECT_EQ(vLines[6], "     2.000000000000D+00 0.000000000000D+00 0.000000000000D+00 2.730000000000D+02\r\n");
    // Spares given as 0.0 are written as 0.0.
    EXPECT_EQ(vLines[7], "     7.920000000000D+04 4.000000000000D+00 0.000000000000D+00 0.000000000000D+00\r\n");
    for (size_t u = 0; u < 7; ++u)
        EXPECT_EQ(Width(vLines[u]), 80u) << u;
}

TEST(NavRecordFormatters, GpsFitIntervalSparesAccuracyAndFlag)
{
    struct Case {
        uint8_t uFit;
        double dSpare1;
        double dSpare2;
        float fAccuracy;
        uint8_t uL2P;
        const char* pFit;
        const char* pSpares;
        const char* pAccuracy;
        const char* pFlag;
    };
    // A fit interval of 0 is written as 0, one not given (0xFF) blank; the accuracy keeps the
    // digits of its 32-bit value; spares not given (NaN) end the line or stand blank before a given one.
    const Case aCases[] = {
        {0, 0.0, 0.0, 2.8f, 0, " 0.000000000000D+00", " 0.000000000000D+00 0.000000000000D+00",
         " 2.800000000000D+00", " 0.000000000000D+00"},
        {0xFF, 0.0, kNaN, 4.85f, 1, "                   ", " 0.000000000000D+00", " 4.850000000000D+00",
         " 1.000000000000D+00"},
        {4, 1.5, 0.0, 24.0f, 1, " 4.000000000000D+00", " 1.500000000000D+00 0.000000000000D+00",
         " 2.400000000000D+01", " 1.000000000000D+00"},
        {2, kNaN, kNaN, 0.85f, 0, " 2.000000000000D+00", "", " 8.500000000000D-01", " 0.000000000000D+00"},
        {6, kNaN, -2.0, 0.5f, 0, " 6.000000000000D+00", kBlankThenMinusTwo.c_str(),
         " 5.000000000000D-01", " 0.000000000000D+00"}};
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    for (const Case& roCase : aCases) {
        RNX_GPSEPHEMERIS oRecord = NavGpsRecord(7, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0));
        oRecord.uFitInterval = roCase.uFit;
        oRecord.dSpare1 = roCase.dSpare1;
        oRecord.dSpare2 = roCase.dSpare2;
        oRecord.fSvAccuracy = roCase.fAccuracy;
        oRecord.uL2PDataFlag = roCase.uL2P;
        std::string sText;
        ASSERT_EQ(oWriter.FormatGpsNavRecord(sText, oRecord), eRNX_S_OK);
        const std::vector<std::string> vLines = NavLines(sText);
        ASSERT_EQ(vLines.size(), 8u);
        EXPECT_EQ(vLines[7], std::string("     7.920000000000D+04") + roCase.pFit + roCase.pSpares + "\r\n")
            << int(roCase.uFit);
        EXPECT_EQ(Field(vLines[6], 5, 19), roCase.pAccuracy);
        EXPECT_EQ(Field(vLines[5], 62, 19), roCase.pFlag);
    }
}

// An L2 P flag other than 0 or 1 reads back as 1; in 3.02 files a fit interval of 0 or 1 reads back
// as the 4 or 6 hours of the flag.
TEST(NavRecordFormatters, GpsValuesTheReaderTakesBackOtherwiseAreRefused)
{
    struct Case {
        uint32_t uVersion;
        uint8_t uFit;
        uint8_t uL2P;
        eRNX_ERROR eExpected;
    };
    const Case aCases[] = {{eRNX_VERSION_304, 4, 2, eRNX_W_DATA_INVALID}, {eRNX_VERSION_302, 0, 0, eRNX_W_DATA_INVALID},
                           {eRNX_VERSION_302, 1, 0, eRNX_W_DATA_INVALID}, {eRNX_VERSION_302, 4, 0, eRNX_S_OK},
                           {eRNX_VERSION_301, 0, 0, eRNX_S_OK},           {eRNX_VERSION_303, 1, 1, eRNX_S_OK}};
    for (const Case& roCase : aCases) {
        CRnxKeywordWriter oWriter(roCase.uVersion);
        RNX_GPSEPHEMERIS oRecord = NavGpsRecord(7, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0));
        oRecord.uFitInterval = roCase.uFit;
        oRecord.uL2PDataFlag = roCase.uL2P;
        std::string sText = "previous";
        EXPECT_EQ(oWriter.FormatGpsNavRecord(sText, oRecord), roCase.eExpected)
            << roCase.uVersion << " " << int(roCase.uFit) << " " << int(roCase.uL2P);
    }
}

TEST(NavRecordFormatters, QzssFitFlagAndL2PFlagByVersion)
{
    struct Case {
        uint32_t uVersion;
        uint8_t uFit;
        const char* pFit;
        const char* pFlag;
    };
    // The flag carries 2 or 4 hours: any other fit interval would come back as one of those, and
    // before 3.03 the L2 P flag reads back as 1 whatever is written.
    const Case aCases[] = {{eRNX_VERSION_302, 2, " 0.000000000000D+00", " 0.000000000000D+00"},
                           {eRNX_VERSION_303, 4, " 1.000000000000D+00", " 1.000000000000D+00"},
                           {eRNX_VERSION_304, 0xFF, kBlank19.c_str(), " 1.000000000000D+00"},
                           {eRNX_VERSION_304, 1, nullptr, nullptr},
                           {eRNX_VERSION_304, 0, nullptr, nullptr},
                           {eRNX_VERSION_304, 6, nullptr, nullptr}};
    for (const Case& roCase : aCases) {
        CRnxKeywordWriter oWriter(roCase.uVersion);
        RNX_GPSEPHEMERIS oRecord = NavGpsRecord(3, MakeEpoch(eRNX_TIME_QZS, 2020, 1, 1, 2, 0, 0.0), eRNX_SYS_QZSS);
        oRecord.uFitInterval = roCase.uFit;
        oRecord.uL2PDataFlag = 1;
        std::string sText;
        if (roCase.pFit == nullptr) {
            EXPECT_EQ(oWriter.FormatQzssNavRecord(sText, oRecord), eRNX_W_DATA_INVALID) << int(roCase.uFit);
            continue;
        }
        ASSERT_EQ(oWriter.FormatQzssNavRecord(sText, oRecord), eRNX_S_OK);
        const std::vector<std::string> vLines = NavLines(sText);
        ASSERT_EQ(vLines.size(), 8u);
        EXPECT_EQ(vLines[0].substr(0, 3), "J03");
        EXPECT_EQ(Field(vLines[7], 24, 19), roCase.pFit) << roCase.uVersion << " " << int(roCase.uFit);
        EXPECT_EQ(Field(vLines[5], 62, 19), roCase.pFlag) << roCase.uVersion;
    }
    CRnxKeywordWriter oOld(eRNX_VERSION_302);
    RNX_GPSEPHEMERIS oRecord = NavGpsRecord(3, MakeEpoch(eRNX_TIME_QZS, 2020, 1, 1, 2, 0, 0.0), eRNX_SYS_QZSS);
    oRecord.uL2PDataFlag = 0;
    std::string sText;
    EXPECT_EQ(oOld.FormatQzssNavRecord(sText, oRecord), eRNX_W_DATA_INVALID);
}

TEST(NavRecordFormatters, GlonassRecordHasFourLinesAndSignedFrequencyNumber)
{
    // The record is filled by hand, and the fields left unset are expected as zeros. The message
    // frame time takes the third value of the clock line, where the GPS lines above have zero.
    RNX_GLOEPHEMERIS oRecord;
    oRecord.uSystem = eRNX_SYS_GLONASS;
    oRecord.uSatellite = 21;
    oRecord.oToc = MakeEpoch(eRNX_TIME_UTC, 2020, 5, 18, 0, 15, 0.0);
    oRecord.dClockBias = 1.0e-4;
    oRecord.dRelFreqBias = 0.0;
    oRecord.dMessageFrameTime = 86400.0;
    oRecord.dX = -1.0;
    oRecord.uHealth = 1;
    oRecord.iFrequencyNumber = -7;
    oRecord.uAgeOfOperation = 3;
    CRnxKeywordWriter oWriter(eRNX_VERSION_302);
    std::string sText;
    ASSERT_EQ(oWriter.FormatGlonassNavRecord(sText, oRecord), eRNX_S_OK);
    const std::vector<std::string> vLines = NavLines(sText);
    ASSERT_EQ(vLines.size(), 4u);
    EXPECT_EQ(vLines[0], "R21 2020 05 18 00 15 00 1.000000000000D-04 0.000000000000D+00 8.640000000000D+04\r\n");
    EXPECT_EQ(vLines[1], "    -1.000000000000D+00 0.000000000000D+00 0.000000000000D+00 1.000000000000D+00\r\n");
    // The frequency number can be negative and must stay signed on its way to the text: -7 taken
    // as an unsigned byte would print as 249.
    EXPECT_EQ(Field(vLines[2], 62, 19), "-7.000000000000D+00");
    EXPECT_EQ(Field(vLines[3], 62, 19), " 3.000000000000D+00");
}

TEST(NavRecordFormatters, GalileoSparesOfTheLastLine)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    RNX_GALEPHEMERIS oRecord = NavGalileoRecord(4, MakeEpoch(eRNX_TIME_GAL, 2020, 1, 1, 0, 10, 0.0));
    std::string sText;
    ASSERT_EQ(oWriter.FormatGalileoNavRecord(sText, oRecord), eRNX_S_OK);
    std::vector<std::string> vLines = NavLines(sText);
    ASSERT_EQ(vLines.size(), 8u);
    EXPECT_EQ(vLines[1].substr(0, 23), "     5.500000000000D+01");
    EXPECT_EQ(vLines[5], "     0.000000000000D+00 5.170000000000D+02 2.086000000000D+03 0.000000000000D+00\r\n");
    EXPECT_EQ(Field(vLines[6], 5, 19), " 3.120000000000D+00");
    EXPECT_EQ(vLines[7], "     8.000000000000D+04 0.000000000000D+00 0.000000000000D+00 0.000000000000D+00\r\n");

    oRecord.dSpare2 = kNaN;
    oRecord.dSpare3 = 2.0;
    oRecord.dSpare4 = kNaN;
    ASSERT_EQ(oWriter.FormatGalileoNavRecord(sText, oRecord), eRNX_S_OK);
    vLines = NavLines(sText);
    EXPECT_EQ(vLines[7], "     8.000000000000D+04" + kBlank19 + " 2.000000000000D+00\r\n");

    oRecord.dSpare3 = kNaN;
    ASSERT_EQ(oWriter.FormatGalileoNavRecord(sText, oRecord), eRNX_S_OK);
    vLines = NavLines(sText);
    EXPECT_EQ(vLines[7], "     8.000000000000D+04\r\n");
}

TEST(NavRecordFormatters, BeidouAndIrnssLastLinesAlwaysHaveFourFields)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    std::string sText;
    RNX_BDSEPHEMERIS oBeidou = NavBeidouRecord(1, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 0.0));
    oBeidou.dSvAccuracy = 4.85;   // a 64-bit accuracy is written as it is
    oBeidou.dAODC = 1.0;
    ASSERT_EQ(oWriter.FormatBeidouNavRecord(sText, oBeidou), eRNX_S_OK);
    std::vector<std::string> vLines = NavLines(sText);
    ASSERT_EQ(vLines.size(), 8u);
    EXPECT_EQ(vLines[0].substr(0, 3), "C01");
    EXPECT_EQ(vLines[5], "     0.000000000000D+00 0.000000000000D+00 7.300000000000D+02 0.000000000000D+00\r\n");
    EXPECT_EQ(Field(vLines[6], 5, 19), " 4.850000000000D+00");
    EXPECT_EQ(vLines[7], "     0.000000000000D+00 1.000000000000D+00 0.000000000000D+00 0.000000000000D+00\r\n");

    RNX_IRNEPHEMERIS oIrnss;
    oIrnss.uSystem = eRNX_SYS_IRNSS;
    oIrnss.uSatellite = 2;
    oIrnss.oToc = MakeEpoch(eRNX_TIME_IRN, 2020, 1, 1, 0, 0, 0.0);
    oIrnss.uIODEC = 9;
    oIrnss.uWeek = 1050;
    oIrnss.fUserRangeAccuracy = 4.85f;
    oIrnss.dSpare6 = kNaN;
    ASSERT_EQ(oWriter.FormatIrnssNavRecord(sText, oIrnss), eRNX_S_OK);
    vLines = NavLines(sText);
    ASSERT_EQ(vLines.size(), 8u);
    EXPECT_EQ(vLines[0].substr(0, 3), "I02");
    EXPECT_EQ(vLines[1].substr(0, 23), "     9.000000000000D+00");
    EXPECT_EQ(Field(vLines[5], 43, 19), " 1.050000000000D+03");
    EXPECT_EQ(Field(vLines[6], 5, 19), " 4.850000000000D+00");
    EXPECT_EQ(vLines[7], "     0.000000000000D+00 0.000000000000D+00 0.000000000000D+00" + kBlank19 + "\r\n");
}
