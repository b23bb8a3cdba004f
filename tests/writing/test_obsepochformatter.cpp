// Exact bytes of observation data records.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "RnxKeywordWriter.h"
#include "RnxStringFormat.h"
#include "record_builders.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

RNX_OBSVALUE Obs(const char* pCode, double dValue, uint8_t uLLI = 0, uint8_t uSSI = 0)
{
    RNX_OBSVALUE oValue;
    oValue.oCode = MakeCode(pCode);
    oValue.dValue = dValue;
    oValue.uLLI = uLLI;
    oValue.uSSI = uSSI;
    return oValue;
}

RNX_SATOBS Sat(uint32_t uSystem, uint8_t uSatellite, const std::vector<RNX_OBSVALUE>& rvValues)
{
    RNX_SATOBS oSatellite;
    oSatellite.uSystem = uSystem;
    oSatellite.uSatellite = uSatellite;
    oSatellite.vValues = rvValues;
    return oSatellite;
}

// The fixed time must agree with kTime, which the expected epoch lines are built from; change both
// together.
RNX_OBSEPOCH Epoch(const std::vector<RNX_SATOBS>& rvSatellites, uint32_t uFlag = eRNX_EPOCHFLAG_OK)
{
    RNX_OBSEPOCH oEpoch;
    oEpoch.oEpoch = {eRNX_TIME_GPS, 2020, 3, 15, 12, 30, 0.0};
    oEpoch.uFlag = uFlag;
    oEpoch.vSatellites = rvSatellites;
    return oEpoch;
}

// Pads but does not cut. A text wider than the field comes back whole, so an expected value that
// is too long shows up as shifted columns.
std::string Right(const std::string& rsText, size_t uWidth)
{
    return rsText.size() < uWidth ? std::string(uWidth - rsText.size(), ' ') + rsText : rsText;
}

// One 16-column cell: the value right-aligned in 14 columns, then the two indicator columns.
std::string Cell(const char* pValue, const char* pIndicators = "  ")
{
    return Right(pValue, 14) + pIndicators;
}

const std::string kBlankCell(16, ' ');
const char* const kTime = "> 2020 03 15 12 30  0.0000000";

// The epoch line: time (29 columns), flag in column 32, count in 33-35, clock offset in 42-56.
std::string EpochLine(char cFlag, int iCount, const std::string& rsClock = "")
{
    // Without a clock offset the line ends right after the count, at 29 + 2 + 1 + 3 = 35 columns.
    // With one, six blanks lead up to column 42.
    std::string sLine = std::string(kTime) + "  " + cFlag + Right(std::to_string(iCount), 3);
    if (!rsClock.empty())
        sLine += std::string(6, ' ') + Right(rsClock, 15);
    return sLine + "\r\n";
}

// Knows a single frequency, that of uBand 2, which is the band value of codes with the digit 1
// such as L1C. For the rest it fails but still writes 99.0, so a caller that ignores the result
// produces visibly wrong phase values. It also remembers the last slot and version code it was
// asked for.
class CTestFreqManager : public IRnxReaderFreqManager {
public:
    eRNX_ERROR GetFrequency(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdFrequency,
                            const uint32_t& ruVersionCode) override
    {
        iLastSlot = riSlot;
        uLastVersion = ruVersionCode;
        if (roSignal.oCode.uBand == 2) {
            rdFrequency = 1575.42e6;
            return eRNX_S_OK;
        }
        rdFrequency = 99.0;   // must not be used
        return eRNX_W_DATA_INVALID;
    }
    eRNX_ERROR GetWavelength(const RNX_OBSKEY&, const int8_t&, double& rdWavelength, const uint32_t&) override
    {
        rdWavelength = 0.0;
        return eRNX_W_DATA_INVALID;
    }
    int iLastSlot = -1;
    uint32_t uLastVersion = 0;
};

// Everything the observation writer hands to the formatter.
struct CFormatter {
    CRnxKeywordWriter oWriter;
    std::vector<char> vArea;
    uint32_t uLines = 0;
    std::map<RNX_OBSKEY, uint32_t> mCounts;
    std::vector<RNX_SYSOBSTYPES> vTypes = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "D1C", "S1C"})};
    std::map<RNX_OBSKEY, uint16_t> mScaleFactors;
    std::map<RNX_OBSKEY, double> mPhaseShifts;
    uint8_t uRcvClockOffsAppl = 0;
    uint8_t uPhaseShiftsApplied = 0;
    IRnxReaderFreqManager* pFreqManager = nullptr;
    bool bIndicatorsForAll = false;

    // Takes the epoch by reference because the formatter applies its corrections to the caller's
    // values, which some tests inspect afterwards. The area, the counts and the line total live in
    // this struct and carry over from one run to the next, as they would between epochs of one
    // file. On any result other than eRNX_S_OK the record comes back empty.
    eRNX_ERROR Run(RNX_OBSEPOCH& roEpoch, std::string& rsRecord)
    {
        RNX_OBSRECORDCONTEXT oContext;
        oContext.pArea = &vArea;
        oContext.pObsCounts = &mCounts;
        oContext.pObsTypes = &vTypes;
        oContext.pScaleFactors = &mScaleFactors;
        oContext.pPhaseShifts = &mPhaseShifts;
        oContext.pFreqManager = pFreqManager;
        oContext.uRcvClockOffsAppl = uRcvClockOffsAppl;
        oContext.uPhaseShiftsApplied = uPhaseShiftsApplied;
        oContext.bIndicatorsForAll = bIndicatorsForAll;
        // Begin and end start at a value that fits no record, so a formatter that fails to set
        // them is noticed by the range checks or by the text.
        oContext.uRecordBegin = 12345;
        oContext.uRecordEnd = 12345;
        oContext.uLineCount = uLines;
        const eRNX_ERROR eResult = oWriter.FormatObsEpochRecord(oContext, roEpoch);
        uLines = oContext.uLineCount;
        const size_t uBegin = oContext.uRecordBegin;
        const size_t uEnd = oContext.uRecordEnd;
        rsRecord.clear();
        if (eResult == eRNX_S_OK) {
            EXPECT_LE(uBegin, uEnd);
            EXPECT_LT(uEnd, vArea.size());
            // EXPECT does not stop the function, so the range is tested again before the area is
            // indexed. The terminating zero must lie inside the area, hence uEnd below its size.
            if (uBegin <= uEnd && uEnd < vArea.size()) {
                EXPECT_EQ(vArea[uEnd], '\0');
                rsRecord.assign(vArea.data() + uBegin, uEnd - uBegin);
            }
        }
        return eResult;
    }
    // Works on a copy, so corrections are lost to the caller. Tests that look at corrected values
    // call Run instead.
    std::string Format(RNX_OBSEPOCH oEpoch)
    {
        std::string sRecord;
        EXPECT_EQ(Run(oEpoch, sRecord), eRNX_S_OK);
        return sRecord;
    }
    uint32_t Count(uint32_t uSystem, uint8_t uSatellite, const char* pCode) const
    {
        // Looks up without inserting, so asking for a count does not change mCounts. A missing
        // entry and a count of 0 give the same answer, which is why some tests also check the size
        // of the map.
        const auto itCount = mCounts.find(MakeKey(uSystem, uSatellite, pCode));
        return itCount == mCounts.end() ? 0 : itCount->second;
    }
};

} // namespace

// Each satellite line has 3 characters of name, 16 per cell and CR LF, so two types give 37. Zero
// indicators print as 00 on a phase value but stay blank on a code value. The first epoch adds 1 +
// 2 lines, the second 1 + 1, which makes 5.
TEST(ObsEpochFormatter, TwoGpsSatellites)
{
    CFormatter oFormatter;
    oFormatter.vTypes = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"})};
    const RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 20000000.123), Obs("L1C", 105000000.456, 1, 7)}),
                                       Sat(eRNX_SYS_GPS, 12, {Obs("C1C", 21000000.0), Obs("L1C", 110000000.5)})});
    const std::string sRecord = oFormatter.Format(oEpoch);
    const std::string sLine1 = "G01" + Cell("20000000.123") + Cell("105000000.456", "17") + "\r\n";
    const std::string sLine2 = "G12" + Cell("21000000.000") + Cell("110000000.500", "00") + "\r\n";
    EXPECT_EQ(sRecord, EpochLine('0', 2) + sLine1 + sLine2);
    EXPECT_EQ(sLine1.size(), 3u + 32u + 2u);
    EXPECT_EQ(oFormatter.uLines, 3u);
    EXPECT_EQ(oFormatter.mCounts.size(), 4u);
    EXPECT_EQ(oFormatter.Count(eRNX_SYS_GPS, 12, "L1C"), 1u);

    // Counts and lines add up over epochs; another flag prints its own digit.
    EXPECT_EQ(oFormatter.Format(Epoch({Sat(eRNX_SYS_GPS, 12, {Obs("L1C", 1.0)})}, eRNX_EPOCHFLAG_POWER_FAILURE)),
              EpochLine('1', 1) + "G12" + kBlankCell + Cell("1.000", "00") + "\r\n");
    EXPECT_EQ(oFormatter.uLines, 5u);
    EXPECT_EQ(oFormatter.Count(eRNX_SYS_GPS, 12, "L1C"), 2u);
    EXPECT_EQ(oFormatter.Count(eRNX_SYS_GPS, 12, "C1C"), 1u);
}

struct CellCase {
    const char* pName;
    std::vector<RNX_OBSVALUE> vValues;
    bool bIndicatorsForAll;
    std::string sLine;                 // the satellite line without CR LF
    std::vector<uint32_t> vCounts;     // per declared code C1C L1C D1C S1C
};

// Cells follow the declared order of the types, whatever order the values come in. Blank cells
// after the last written value are dropped, but a satellite with nothing to print keeps one blank
// cell. Blank cells are not counted, and a code given twice counts once.
TEST(ObsEpochFormatter, CellsIndicatorsAndBlanks)
{
    // A value has 14 columns with three decimals. 1e10 needs 15, as does -1e9 because of its sign,
    // and 9999999999.9996 fits only until it rounds up to 10000000000.000; all three become blank
    // cells. 4294967296.5 lies just above 2^32, so it shows that the whole part may exceed 32
    // bits.
    const std::vector<CellCase> vCases = {
        {"second type only", {Obs("L1C", 1234.5, 0, 8)}, false, "G05" + kBlankCell + Cell("1234.500", "08"), {0, 1, 0, 0}},
        {"undeclared code only", {Obs("C2W", 1.0)}, false, "G05" + kBlankCell, {0, 0, 0, 0}},
        {"no value", {}, false, "G05" + kBlankCell, {0, 0, 0, 0}},
        {"indicators for phase only", {Obs("C1C", 1.0, 1, 2), Obs("L1C", 2.0), Obs("D1C", -3.0, 4, 5)}, false,
         "G05" + Cell("1.000") + Cell("2.000", "00") + Cell("-3.000"), {1, 1, 1, 0}},
        {"indicators for all", {Obs("C1C", 1.0, 0, 5), Obs("S1C", 45.25)}, true,
         "G05" + Cell("1.000", "05") + kBlankCell + kBlankCell + Cell("45.250", "00"), {1, 0, 0, 1}},
        {"indicators above 9 stay blank", {Obs("L1C", 5.0, 10, 3), Obs("D1C", 6.0, 2, 12)}, true,
         "G05" + kBlankCell + Cell("5.000", " 3") + Cell("6.000", "2 "), {0, 1, 1, 0}},
        {"NaN is a blank cell", {Obs("C1C", kNaN), Obs("L1C", 2.0)}, false, "G05" + kBlankCell + Cell("2.000", "00"),
         {0, 1, 0, 0}},
        {"NaN as the last value", {Obs("C1C", 3.0), Obs("L1C", kNaN, 1, 1)}, false, "G05" + Cell("3.000"), {1, 0, 0, 0}},
        {"too wide", {Obs("C1C", 1e10), Obs("L1C", -1e9), Obs("D1C", 9999999999.9996)}, false, "G05" + kBlankCell,
         {0, 0, 0, 0}},
        {"widest that fit", {Obs("C1C", 9999999999.999), Obs("L1C", -999999999.999), Obs("D1C", 4294967296.5)}, false,
         "G05" + Cell("9999999999.999") + Cell("-999999999.999", "00") + Cell("4294967296.500"), {1, 1, 1, 0}},
        {"infinity", {Obs("C1C", std::numeric_limits<double>::infinity())}, false, "G05" + kBlankCell, {0, 0, 0, 0}},
        {"out of order", {Obs("S1C", 40.0), Obs("C1C", 1.0)}, false,
         "G05" + Cell("1.000") + kBlankCell + kBlankCell + Cell("40.000"), {1, 0, 0, 1}},
        {"code given twice: the later value", {Obs("C1C", 123456.789), Obs("C1C", 1.5)}, false, "G05" + Cell("1.500"),
         {1, 0, 0, 0}},
        {"rounding half away from zero", {Obs("C1C", 0.0005), Obs("L1C", -0.0004)}, false,
         "G05" + Cell("0.001") + Cell("-0.000", "00"), {1, 1, 0, 0}},
    };
    const char* const apCodes[] = {"C1C", "L1C", "D1C", "S1C"};
    for (const CellCase& roCase : vCases) {
        CFormatter oFormatter;
        oFormatter.bIndicatorsForAll = roCase.bIndicatorsForAll;
        const std::string sRecord = oFormatter.Format(Epoch({Sat(eRNX_SYS_GPS, 5, roCase.vValues)}));
        EXPECT_EQ(sRecord, EpochLine('0', 1) + roCase.sLine + "\r\n") << roCase.pName;
        for (size_t uCode = 0; uCode < 4; ++uCode)
            EXPECT_EQ(oFormatter.Count(eRNX_SYS_GPS, 5, apCodes[uCode]), roCase.vCounts[uCode])
                << roCase.pName << " " << apCodes[uCode];
        EXPECT_EQ(oFormatter.Count(eRNX_SYS_GPS, 5, "C2W"), 0u) << roCase.pName;
    }
}

// GLONASS has no entry and Galileo an empty one, so both are left out and the epoch count is 3,
// not 6. SBAS numbers print less 100, so 120 becomes S20, but the counts keep the full number.
// Satellite 158 has no value and still takes up a line.
TEST(ObsEpochFormatter, SatellitesWithoutDeclaredTypesAreLeftOut)
{
    CFormatter oFormatter;
    oFormatter.vTypes = {MakeTypes(eRNX_SYS_GPS, {"C1C"}), MakeTypes(eRNX_SYS_GALILEO, {}), MakeTypes(eRNX_SYS_SBAS, {"C1C"}),
                         MakeTypes(eRNX_SYS_GPS, {"L1C"}), MakeTypes(10, {"C1C"})};
    const RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GLONASS, 5, {Obs("C1C", 1.0)}), Sat(eRNX_SYS_GPS, 7, {Obs("C1C", 2.0)}),
                                       Sat(eRNX_SYS_GALILEO, 11, {Obs("C1C", 3.0)}), Sat(10, 1, {Obs("C1C", 4.0)}),
                                       Sat(eRNX_SYS_SBAS, 120, {Obs("C1C", 5.0)}), Sat(eRNX_SYS_SBAS, 158, {})});
    // Only the first entry of a system counts; a system outside the letter table is never written.
    EXPECT_EQ(oFormatter.Format(oEpoch), EpochLine('0', 3) + "G07" + Cell("2.000") + "\r\n" + "S20" + Cell("5.000") +
                                             "\r\n" + "S58" + kBlankCell + "\r\n");
    EXPECT_EQ(oFormatter.uLines, 4u);
    EXPECT_EQ(oFormatter.mCounts.size(), 2u);
    EXPECT_EQ(oFormatter.Count(eRNX_SYS_SBAS, 120, "C1C"), 1u);
}

struct ClockCase {
    const char* pName;
    uint32_t uBits;
    uint8_t uRcvClockOffsAppl;
    bool bFreqManager;
    const char* pC1C;
    const char* pL1C;
};

// Values change only when the header and the epoch disagree about the offset. If the header alone
// says applied, 0.000123 s times the speed of light, 36874.472 m, is taken off the code value, and
// 0.000123 * 1575.42e6 = 193776.66 cycles off the phase. In the opposite case both are added. D1C
// and S1C stay as they are. Without a frequency manager even the code value is left alone.
TEST(ObsEpochFormatter, ReceiverClockOffset)
{
    const std::vector<ClockCase> vCases = {
        {"header says applied, values not", eRNX_EPOCH_CLOCK_OFFSET_GIVEN, 1, true, "19963125.528", "99806223.340"},
        {"header says not applied, values are", eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED, 0, true,
         "20036874.472", "100193776.660"},
        {"both applied", eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED, 1, true, "20000000.000",
         "100000000.000"},
        {"neither applied", eRNX_EPOCH_CLOCK_OFFSET_GIVEN, 0, true, "20000000.000", "100000000.000"},
        {"no frequency manager", eRNX_EPOCH_CLOCK_OFFSET_GIVEN, 1, false, "20000000.000", "100000000.000"},
        {"offset not marked as given", 0, 1, true, "20000000.000", "100000000.000"},
    };
    for (const ClockCase& roCase : vCases) {
        CFormatter oFormatter;
        CTestFreqManager oFreqManager;
        oFormatter.oWriter.uVersionCode = eRNX_VERSION_303;
        oFormatter.uRcvClockOffsAppl = roCase.uRcvClockOffsAppl;
        oFormatter.pFreqManager = roCase.bFreqManager ? &oFreqManager : nullptr;
        RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GPS, 3,
                                         {Obs("C1C", 20000000.0), Obs("L1C", 100000000.0), Obs("D1C", 1000.0),
                                          Obs("S1C", 45.0)})});
        oEpoch.uBits = roCase.uBits;
        oEpoch.dRcvClockOffset = 0.000123;
        std::string sRecord;
        ASSERT_EQ(oFormatter.Run(oEpoch, sRecord), eRNX_S_OK) << roCase.pName;
        // The offset is printed in every case, even where the epoch does not mark it as given.
        // That mark decides only about the corrections.
        EXPECT_EQ(sRecord, EpochLine('0', 1, "0.000123000000") + "G03" + Cell(roCase.pC1C) +
                               Cell(roCase.pL1C, "00") + Cell("1000.000") + Cell("45.000") + "\r\n")
            << roCase.pName;
        // The corrections change the caller's epoch.
        EXPECT_NEAR(oEpoch.vSatellites[0].vValues[0].dValue, std::stod(roCase.pC1C), 1e-3) << roCase.pName;
        EXPECT_EQ(oEpoch.vSatellites[0].vValues[2].dValue, 1000.0) << roCase.pName;
    }
}

// Here the mark is set but the number is unusable: nothing is printed after the count, and the
// code and phase values stay as they were.
TEST(ObsEpochFormatter, NonFiniteClockOffsetCountsAsNotGiven)
{
    for (double dOffset : {kNaN, std::numeric_limits<double>::infinity()}) {
        CFormatter oFormatter;
        CTestFreqManager oFreqManager;
        oFormatter.uRcvClockOffsAppl = 1;
        oFormatter.pFreqManager = &oFreqManager;
        RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GPS, 3, {Obs("C1C", 20000000.0), Obs("L1C", 100000000.0)})});
        oEpoch.uBits = eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
        oEpoch.dRcvClockOffset = dOffset;
        EXPECT_EQ(oFormatter.Format(oEpoch),
                  EpochLine('0', 1) + "G03" + Cell("20000000.000") + Cell("100000000.000", "00") + "\r\n");
    }
}

TEST(ObsEpochFormatter, ClockOffsetFrequencyPerSatellite)
{
    // The GLONASS slot handed to the manager is the satellite number; a signal the manager does not
    // know is left unchanged.
    CFormatter oFormatter;
    CTestFreqManager oFreqManager;
    oFormatter.oWriter.uVersionCode = eRNX_VERSION_304;
    oFormatter.vTypes = {MakeTypes(eRNX_SYS_GLONASS, {"L1C", "L2C"})};
    oFormatter.uRcvClockOffsAppl = 1;
    oFormatter.pFreqManager = &oFreqManager;
    RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GLONASS, 9, {Obs("L1C", 100000000.0), Obs("L2C", 500.0)})});
    oEpoch.uBits = eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    oEpoch.dRcvClockOffset = -0.001;
    // The offset is negative, so taking it off raises the phase: 0.001 * 1575.42e6 = 1575420
    // cycles on top of 100000000. L2C keeps 500.000 because the manager reports a failure for its
    // band.
    EXPECT_EQ(oFormatter.Format(oEpoch), EpochLine('0', 1, "-0.001000000000") + "R09" + Cell("101575420.000", "00") +
                                             Cell("500.000", "00") + "\r\n");
    EXPECT_EQ(oFreqManager.iLastSlot, 9);
    EXPECT_EQ(oFreqManager.uLastVersion, static_cast<uint32_t>(eRNX_VERSION_304));
}

struct LargeClockCase {
    double dOffset;
    std::string sField;   // columns 42-56, or empty when the epoch line ends after the count
};

// The field has 15 columns and aims at 12 decimals, giving up decimals when the whole part or the
// sign needs the room: -12.5 keeps 11 and -1234567.125 keeps 6. With 14 digits before the point no
// decimals are left. 1e20 does not fit at all and leaves 15 blanks, unlike NaN and infinity, where
// the line ends after the count.
TEST(ObsEpochFormatter, ClockOffsetKeepsItsColumns)
{
    const std::vector<LargeClockCase> vCases = {
        {12.5, "12.500000000000"},      {-12.5, "-12.50000000000"},   {123.25, "123.25000000000"},
        {-0.5, "-0.500000000000"},      {99999999999999.0, " 99999999999999"},
        {-1234567.125, "-1234567.125000"}, {1e20, "               "}, {kNaN, ""},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const LargeClockCase& roCase : vCases) {
        CFormatter oFormatter;
        RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 7.0)})});
        oEpoch.uBits = eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
        oEpoch.dRcvClockOffset = roCase.dOffset;
        const std::string sRecord = oFormatter.Format(oEpoch);
        std::string sEpochLine = std::string(kTime) + "  0  1";
        if (!roCase.sField.empty())
            sEpochLine += std::string(6, ' ') + roCase.sField;
        EXPECT_EQ(sRecord, sEpochLine + "\r\n" + "G01" + Cell("7.000") + "\r\n") << roCase.dOffset;
    }
}

// A key without a code applies to all types of the system and beats a key for one code, so the GPS
// L1C value is multiplied by 10 and not by 1000: 1.5 prints as 15.000. Galileo has only a factor
// for L1C, so its C1C value is merely rounded to 12.346.
TEST(ObsEpochFormatter, ScaleFactors)
{
    CFormatter oFormatter;
    oFormatter.mScaleFactors[MakeKey(eRNX_SYS_GPS, 0, nullptr)] = 10;
    oFormatter.mScaleFactors[MakeKey(eRNX_SYS_GPS, 0, "L1C")] = 1000;   // all types win
    oFormatter.mScaleFactors[MakeKey(eRNX_SYS_GALILEO, 0, "L1C")] = 100;
    oFormatter.vTypes.push_back(MakeTypes(eRNX_SYS_GALILEO, {"C1C", "L1C"}));
    RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GPS, 2, {Obs("C1C", 12.3456), Obs("L1C", 1.5)}),
                                 Sat(eRNX_SYS_GALILEO, 2, {Obs("C1C", 12.3456), Obs("L1C", 1.23456)})});
    std::string sRecord;
    ASSERT_EQ(oFormatter.Run(oEpoch, sRecord), eRNX_S_OK);
    EXPECT_EQ(sRecord, EpochLine('0', 2) + "G02" + Cell("123.456") + Cell("15.000", "00") + "\r\n" + "E02" +
                           Cell("12.346") + Cell("123.456", "00") + "\r\n");
    // The factor is applied to the caller's epoch itself, so formatting the same epoch a second
    // time would scale it again.
    EXPECT_DOUBLE_EQ(oEpoch.vSatellites[0].vValues[0].dValue, 123.456);
}

struct PhaseModeCase {
    const char* pName;
    uint32_t uBits;
    uint8_t uPhaseShiftsApplied;
    const char* pL1C;
};

// A shift of 0.25 is used only when the epoch marks phase shifts and the header and values
// disagree: 1000 becomes 1000.250 when it is added back and 999.750 when it is taken off. Shifts
// are looked up by the exact satellite. Number 0 does not stand for all satellites here, unlike in
// the scale factors.
TEST(ObsEpochFormatter, PhaseShiftModes)
{
    const uint32_t uShifts = eRNX_EPOCH_PHASE_SHIFTS;
    const uint32_t uNotCorrected = eRNX_EPOCH_PHASE_NOT_CORRECTED;
    const std::vector<PhaseModeCase> vCases = {
        {"values corrected, header applies: shift added back", uShifts, 1, "1000.250"},
        {"values not corrected, header says none: shift taken off", uShifts | uNotCorrected, 0, "999.750"},
        {"values not corrected, header applies", uShifts | uNotCorrected, 1, "1000.000"},
        {"values corrected, header says none", uShifts, 0, "1000.000"},
        {"no phase shifts in the source", uNotCorrected, 0, "1000.000"},
        {"no phase shifts in the source, header applies", 0, 1, "1000.000"},
    };
    for (const PhaseModeCase& roCase : vCases) {
        CFormatter oFormatter;
        oFormatter.uPhaseShiftsApplied = roCase.uPhaseShiftsApplied;
        oFormatter.mPhaseShifts[MakeKey(eRNX_SYS_GPS, 1, "L1C")] = 0.25;
        oFormatter.mPhaseShifts[MakeKey(eRNX_SYS_GPS, 1, "C1C")] = 0.25;   // phase values only
        oFormatter.mPhaseShifts[MakeKey(eRNX_SYS_GPS, 0, "L1C")] = 0.5;    // matches no satellite here
        oFormatter.mPhaseShifts[MakeKey(eRNX_SYS_GPS, 3, "L1C")] = kNaN;   // not given: no change
        RNX_OBSEPOCH oEpoch = Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 1000.0), Obs("L1C", 1000.0)}),
                                     Sat(eRNX_SYS_GPS, 2, {Obs("L1C", 1000.0)}), Sat(eRNX_SYS_GPS, 3, {Obs("L1C", 1000.0)})});
        oEpoch.uBits = roCase.uBits;
        EXPECT_EQ(oFormatter.Format(oEpoch), EpochLine('0', 3) + "G01" + Cell("1000.000") + Cell(roCase.pL1C, "00") +
                                                 "\r\n" + "G02" + kBlankCell + Cell("1000.000", "00") + "\r\n" +
                                                 "G03" + kBlankCell + Cell("1000.000", "00") + "\r\n")
            << roCase.pName;
    }
}

// Each epoch rotates the satellite list by three places, so the same satellite turns up at another
// position each time. Number 2 occurs twice in the list and must reach a count of 6 per code after
// three epochs. Ten entries for two systems give 20 satellite lines and one epoch line, 21 per
// epoch.
TEST(ObsEpochFormatter, CountsPerSatelliteAndCodeInAnyOrder)
{
    // Satellites out of order, repeated and far apart: the counts must equal those of a plain count.
    CFormatter oFormatter;
    oFormatter.vTypes = {MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"}), MakeTypes(eRNX_SYS_BEIDOU, {"C2I"})};
    const uint8_t auOrder[] = {30, 2, 17, 2, 63, 1, 31, 5, 4, 3};
    std::map<RNX_OBSKEY, uint32_t> mExpected;
    for (int iEpoch = 0; iEpoch < 3; ++iEpoch) {
        std::vector<RNX_SATOBS> vSatellites;
        for (size_t uIndex = 0; uIndex < sizeof(auOrder); ++uIndex) {
            const uint8_t uSatellite = static_cast<uint8_t>(auOrder[(uIndex + static_cast<size_t>(iEpoch) * 3) % sizeof(auOrder)]);
            vSatellites.push_back(Sat(eRNX_SYS_GPS, uSatellite, {Obs("C1C", 1.0), Obs("L1C", 2.0)}));
            vSatellites.push_back(Sat(eRNX_SYS_BEIDOU, uSatellite, {Obs("C2I", 3.0)}));
            ++mExpected[MakeKey(eRNX_SYS_GPS, uSatellite, "C1C")];
            ++mExpected[MakeKey(eRNX_SYS_GPS, uSatellite, "L1C")];
            ++mExpected[MakeKey(eRNX_SYS_BEIDOU, uSatellite, "C2I")];
        }
        oFormatter.Format(Epoch(vSatellites));
    }
    EXPECT_EQ(oFormatter.mCounts, mExpected);
    EXPECT_EQ(oFormatter.uLines, 3u * 21u);
}

TEST(ObsEpochFormatter, LargeEpochGrowsTheArea)
{
    // Four systems with 40 codes and 50 satellites each need far more than 19058 characters.
    std::vector<const char*> vCodeTexts;
    static const char* const apTypes[] = {"C", "L", "D", "S"};
    static std::vector<std::string> vStore;
    vStore.clear();
    for (const char* pBand : {"1", "2", "5", "6", "7"})
        for (const char* pAttribute : {"C", "P"})
            for (const char* pType : apTypes)
                vStore.push_back(std::string(pType) + pBand + pAttribute);
    // The pointers are taken in a second loop, once vStore is complete. Adding another string
    // could move the earlier ones and leave their c_str() pointers dangling.
    for (const std::string& rsCode : vStore)
        vCodeTexts.push_back(rsCode.c_str());
    ASSERT_EQ(vCodeTexts.size(), 40u);

    CFormatter oFormatter;
    // Filled with x so that any byte the formatter skips inside a record shows up in the
    // comparison.
    oFormatter.vArea.assign(19058, 'x');
    oFormatter.vTypes.clear();
    const uint32_t auSystems[] = {eRNX_SYS_GPS, eRNX_SYS_GLONASS, eRNX_SYS_GALILEO, eRNX_SYS_BEIDOU};
    std::vector<RNX_SATOBS> vSatellites;
    std::string sExpected;
    for (uint32_t uSystem : auSystems) {
        oFormatter.vTypes.push_back(MakeTypes(uSystem, vCodeTexts));
        for (uint8_t uSatellite = 1; uSatellite <= 50; ++uSatellite) {
            std::vector<RNX_OBSVALUE> vValues;
            std::string sLine = std::string(1, "GREC"[uSystem - 1]) + (uSatellite < 10 ? "0" : "") +
                                std::to_string(uSatellite);
            for (size_t uCode = 0; uCode < vCodeTexts.size(); ++uCode) {
                // The value encodes its own place: system 2, satellite 3, code index 5 gives
                // 2003005. A cell that ends up on the wrong line or in the wrong column therefore
                // cannot match by chance.
                const double dValue = 1000000.0 * uSystem + uSatellite * 1000.0 + static_cast<double>(uCode);
                vValues.push_back(Obs(vCodeTexts[uCode], dValue, 1, 9));
                const bool bPhase = vCodeTexts[uCode][0] == 'L';
                sLine += Cell((std::to_string(static_cast<long>(dValue)) + ".000").c_str(), bPhase ? "19" : "  ");
            }
            vSatellites.push_back(Sat(uSystem, uSatellite, vValues));
            sExpected += sLine + "\r\n";
        }
    }
    const std::string sRecord = oFormatter.Format(Epoch(vSatellites));
    // A line has 3 + 40 * 16 + 2 = 645 bytes, so 200 of them and the 37 bytes of the epoch line
    // make 129037, more than six times the starting size. The area has to grow without losing what
    // it already holds.
    EXPECT_GT(sRecord.size(), 19058u * 6);
    EXPECT_EQ(sRecord, EpochLine('0', 200) + sExpected);
    EXPECT_EQ(oFormatter.uLines, 201u);
    EXPECT_EQ(oFormatter.mCounts.size(), 200u * 40u);

    // The same area serves a small epoch afterwards, with nothing left over from the large one.
    EXPECT_EQ(oFormatter.Format(Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("L1C", 1.0)})})),
              EpochLine('0', 1) + "G01" + kBlankCell + Cell("1.000", "00") + "\r\n");
}

// The checks must come before any change. The factor of 10 would turn 1.0 into 10.0 if scaling ran
// ahead of a refusal, and neither counts nor lines may move. Flags 8 and 200, 1000 satellites and
// month 100 are the four reasons for refusal.
TEST(ObsEpochFormatter, RefusedEpochsChangeNothing)
{
    CFormatter oFormatter;
    oFormatter.mScaleFactors[MakeKey(eRNX_SYS_GPS, 0, nullptr)] = 10;
    std::vector<RNX_SATOBS> vMany(1000, Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 1.0)}));
    RNX_OBSEPOCH aEpochs[] = {Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 1.0)})}, 8),
                              Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 1.0)})}, 200),
                              Epoch(vMany),   // more satellites than the three columns of the count hold
                              Epoch({Sat(eRNX_SYS_GPS, 1, {Obs("C1C", 1.0)})})};
    aEpochs[3].oEpoch.uMonth = 100;          // does not fit its two columns
    for (RNX_OBSEPOCH& roEpoch : aEpochs) {
        std::string sRecord;
        EXPECT_EQ(oFormatter.Run(roEpoch, sRecord), eRNX_W_DATA_INVALID);
        EXPECT_EQ(roEpoch.vSatellites[0].vValues[0].dValue, 1.0);
    }
    EXPECT_TRUE(oFormatter.mCounts.empty());
    EXPECT_EQ(oFormatter.uLines, 0u);

    // 999 satellites still fit.
    vMany.resize(999);
    RNX_OBSEPOCH oEpoch = Epoch(vMany);
    const std::string sRecord = oFormatter.Format(oEpoch);
    EXPECT_EQ(sRecord.substr(0, 37), EpochLine('0', 999));
    EXPECT_EQ(oFormatter.Count(eRNX_SYS_GPS, 1, "C1C"), 999u);   // one value on each of 999 lines
    EXPECT_EQ(oFormatter.uLines, 1000u);
}

// The time takes 29 characters and the cursor moves by that much even when the result is a
// warning, as for year 20000, which prints 0000. The 11 characters behind it must stay untouched.
// Seconds are rounded to seven decimals.
TEST(ObsEpochFormatter, EpochTime)
{
    CRnxKeywordWriter oWriter;
    struct Case {
        RNX_DATETIME oTime;
        const char* pText;
        eRNX_ERROR eResult;
    };
    const Case aCases[] = {
        {{eRNX_TIME_GPS, 2021, 12, 31, 23, 59, 59.9999999}, "> 2021 12 31 23 59 59.9999999", eRNX_S_OK},
        {{eRNX_TIME_GPS, 1980, 1, 6, 0, 0, 0.0}, "> 1980 01 06 00 00  0.0000000", eRNX_S_OK},
        {{eRNX_TIME_GPS, 2020, 3, 15, 12, 30, 1.23456789}, "> 2020 03 15 12 30  1.2345679", eRNX_S_OK},
        {{eRNX_TIME_GPS, 20000, 3, 15, 12, 30, 1.0}, "> 0000 03 15 12 30  1.0000000", eRNX_W_DATA_INVALID},
    };
    for (const Case& roCase : aCases) {
        std::string sArea(40, ' ');
        char* pCursor = &sArea[0];
        EXPECT_EQ(oWriter.FormatEpochTime(pCursor, roCase.oTime), roCase.eResult) << roCase.pText;
        EXPECT_EQ(pCursor, &sArea[0] + 29);
        EXPECT_EQ(sArea, std::string(roCase.pText) + std::string(11, ' ')) << roCase.pText;
    }
}

TEST(ObsEpochFormatter, CellDigitsMatchRnxFormatFixed)
{
    // Values across every magnitude that RnxFormatFixed writes (below 2^32), with halves of the last
    // decimal and both signs.
    std::vector<double> vValues = {0.0, -0.0, 0.0005, 0.0004999, -0.0005, 1.0005, 2.0015, 0.9995, -0.9995,
                                   123.4565, 999999999.9994, -999999999.9994, 4294967295.9994};
    // A fixed start value makes the sequence the same on every run, so a failing value can be
    // reproduced.
    uint64_t uState = 88172645463325252ull;
    for (int iValue = 0; iValue < 3000; ++iValue) {
        uState ^= uState << 13;
        uState ^= uState >> 7;
        uState ^= uState << 17;
        const double dMantissa = static_cast<double>(uState % 1000000007ull) / 1000000007.0;
        // The power of ten runs from 0 to 9 and odd indexes are negative, so negative values stay
        // below 1e9 in size and positive ones below 1e8. Every value thus fits into 14 columns,
        // sign included; wider ones would be blank cells.
        const double dValue = dMantissa * std::pow(10.0, static_cast<double>(iValue % 10)) * ((iValue & 1) ? -1.0 : 1.0);
        vValues.push_back(dValue);
        // Moves the value to the middle between two thousandths, where the smallest difference in
        // rounding changes the last digit.
        vValues.push_back(std::floor(dValue * 1000.0) / 1000.0 + 0.0005);
    }
    CFormatter oFormatter;
    oFormatter.vTypes = {MakeTypes(eRNX_SYS_GPS, {"C1C"})};
    // Works in blocks of 500 because an epoch holds at most 999 satellites. Each value gets a line
    // of its own with a single cell.
    for (size_t uFirst = 0; uFirst < vValues.size(); uFirst += 500) {
        std::vector<RNX_SATOBS> vSatellites;
        for (size_t uValue = uFirst; uValue < vValues.size() && uValue < uFirst + 500; ++uValue)
            vSatellites.push_back(Sat(eRNX_SYS_GPS, 1, {Obs("C1C", vValues[uValue])}));
        const std::string sRecord = oFormatter.Format(Epoch(vSatellites));
        size_t uPos = sRecord.find("\r\n") + 2;
        for (size_t uValue = uFirst; uValue < uFirst + vSatellites.size(); ++uValue) {
            char aExpected[16];
            std::memset(aExpected, ' ', sizeof(aExpected));
            char* pCursor = aExpected;
            RnxFormatFixed(pCursor, vValues[uValue], 14u, 3u);
            ASSERT_LT(uPos + 3 + 14, sRecord.size());
            // The buffer carries no terminating zero, so the length is given explicitly.
            EXPECT_EQ(sRecord.substr(uPos + 3, 14), std::string(aExpected, 14)) << vValues[uValue];
            // Steps over a whole line: 3 characters of name, a cell of 16 and CR LF.
            uPos += 3 + 16 + 2;
        }
    }
}
