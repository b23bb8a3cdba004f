// Every real navigation file read end to end through the public reader: messages per system against
// the first lines in the file, every message field by field against the file's text, the header items
// and the exact set of reported problems.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nav_test_output.h"
#include "real_data.h"

namespace {

// NaN stands for a blank field, so that a blank can be told from a written zero. It compares
// unequal even to itself, which is why the checks below ask std::isnan before they compare.
const double kNaN = std::nan("");

// ---- the file's own text, read independently of the library ----

// A column range as a real, D exponents as E; NaN when blank, beyond the line, or not one whole
// number (the reader reports such a field and gives it as not given).
double TextValue(const std::string& rsLine, size_t uStart, size_t uWidth)
{
    if (uStart >= rsLine.size())
        return kNaN;
    std::string sField = rsLine.substr(uStart, uWidth);
    for (char& c : sField)
        if (c == 'D' || c == 'd')
            c = 'E';
    const size_t uFirst = sField.find_first_not_of(' ');
    if (uFirst == std::string::npos)
        return kNaN;
    char* pEnd = nullptr;
    const double dValue = std::strtod(sField.c_str() + uFirst, &pEnd);
    const std::string sRest(pEnd);
    if (pEnd == sField.c_str() + uFirst || sRest.find_first_not_of(' ') != std::string::npos)
        return kNaN;
    return dValue;
}

// Blank text gives 0, as atoi does when it finds no digits. uStart must not lie beyond the end of
// the line, since substr throws there.
int TextInt(const std::string& rsLine, size_t uStart, size_t uWidth)
{
    return std::atoi(rsLine.substr(uStart, uWidth).c_str());
}

// One navigation message as numbers taken from the text, not yet tied to a system's field names. A
// blank field still takes its place in vValues as NaN, so that an index always means the same line
// and column.
struct TextMessage {
    int iSatellite = 0;
    int aiEpoch[6] = {};
    std::vector<double> vValues;   // three clock values, then four per orbit line
    size_t uLine = 0;              // 1-based line of the first line
};

// The position of a letter in this string is the index into the two tables below, so the three
// must be changed together. S is not in it, so SBAS messages are passed over.
const std::string kLetters = "GRECJI";
// Highest satellite number accepted for each letter. A first line above it starts no message: R26
// is dropped because the GLONASS limit is 24.
const int kLastSatellite[] = {32, 24, 50, 63, 9, 7};
// Orbit lines that follow the first line of a message: three for GLONASS (R), seven for the other
// letters.
const size_t kOrbitLines[] = {7, 3, 7, 7, 7, 7};

// A system without messages has no entry in the map, which CheckAll takes as a count of zero. The
// version stays 0 for an empty file.
struct FileText {
    float fVersion = 0.0f;
    std::map<char, std::vector<TextMessage>> mMessages;   // by system letter, in file order
};

// Loads all lines first, then walks them once and collects a message at each line that starts with
// a known letter and an accepted satellite number. Everything else is passed over without a
// report, so the result is what a faultless reader should deliver.
FileText ReadFileText(const std::string& rsPath)
{
    FileText oText;
    std::ifstream oFile(rsPath, std::ios::binary);
    std::vector<std::string> vLines;
    std::string sLine;
    while (std::getline(oFile, sLine)) {
        // Binary mode keeps the carriage return of CRLF files. Left in place, it would make a
        // blank last field look filled, and that field would read as 0 instead of NaN.
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        vLines.push_back(sLine);
    }
    if (!vLines.empty())
        oText.fVersion = std::strtof(vLines[0].substr(0, 9).c_str(), nullptr);
    size_t i = 0;
    // Without an END OF HEADER line the index runs to the end, the loop below does not start and
    // no messages are found.
    while (i < vLines.size() && vLines[i].find("END OF HEADER") == std::string::npos)
        ++i;
    for (++i; i < vLines.size(); ++i) {
        const std::string& rsFirst = vLines[i];
        // Orbit lines begin with a blank, which is not among the letters. That is why the outer
        // loop can simply step over the lines already consumed by the message before them, and
        // over those of a rejected message.
        const size_t uSystem = rsFirst.empty() ? std::string::npos : kLetters.find(rsFirst[0]);
        if (uSystem == std::string::npos || rsFirst.size() < 3)
            continue;
        const int iSatellite = TextInt(rsFirst, 1, 2);
        if (iSatellite < 1 || iSatellite > kLastSatellite[uSystem])
            continue;
        TextMessage oMessage;
        oMessage.iSatellite = iSatellite;
        oMessage.uLine = i + 1;
        // Year is four characters wide; each of the others takes three, starting at the separating
        // blank. Month, for example, is read from 8 to 10, blank included, which atoi skips.
        const size_t auEpochColumns[6] = {4, 8, 11, 14, 17, 20};
        for (size_t u = 0; u < 6; ++u)
            oMessage.aiEpoch[u] = TextInt(rsFirst, auEpochColumns[u], u == 0 ? 4 : 3);
        // Fields are 19 characters wide, so the clock values start at 23, 42 and 61.
        for (size_t u = 0; u < 3; ++u)
            oMessage.vValues.push_back(TextValue(rsFirst, 23 + 19 * u, 19));
        // A message cut short by the end of the file or by another first line keeps the values it
        // has; the lookahead does not take lines of the next message.
        for (size_t k = 1; k <= kOrbitLines[uSystem] && i + k < vLines.size(); ++k) {
            const std::string& rsOrbit = vLines[i + k];
            if (rsOrbit.compare(0, 4, "    ") != 0)
                break;
            // Four values are stored even when the line is short, with NaN for the missing ones;
            // otherwise later orbit lines would slide to wrong indices.
            for (size_t u = 0; u < 4; ++u)
                oMessage.vValues.push_back(TextValue(rsOrbit, 4 + 19 * u, 19));
        }
        oText.mMessages[rsFirst[0]].push_back(oMessage);
    }
    return oText;
}

// ---- comparing a delivered record with the text ----

struct Expect {
    // Only a reference: the FileText that holds the message must outlive this object. CheckAll
    // builds one for each record and drops it after the check.
    const TextMessage& roText;
    std::string sWhere;

    // A value of an orbit line that is absent altogether is expected as 0, whereas a blank field
    // on a line that exists is NaN.
    double V(size_t uIndex) const { return uIndex < roText.vValues.size() ? roText.vValues[uIndex] : 0.0; }
    // Line and value both count from 1, as in the format tables. O(5, 3) is V(3 + 16 + 2), which
    // is index 21.
    double O(size_t uLine, size_t uValue) const { return V(3 + 4 * (uLine - 1) + (uValue - 1)); }
    template <class T>
    T I(size_t uLine, size_t uValue) const
    {
        // Integer fields are written as reals in the file and cut towards zero here. A blank
        // becomes 0, because converting NaN to an integer type is undefined.
        const double d = O(uLine, uValue);
        return std::isnan(d) ? T(0) : static_cast<T>(std::trunc(d));
    }
    void Real(double dExpected, double dActual, const char* pField) const
    {
        // Equality is exact, without a tolerance: the same decimal text has to give the same
        // double on both sides. NaN needs its own branch because EXPECT_EQ fails on two NaNs.
        if (std::isnan(dExpected))
            EXPECT_TRUE(std::isnan(dActual)) << sWhere << " " << pField;
        else
            EXPECT_EQ(dExpected, dActual) << sWhere << " " << pField;
    }
    void Epoch(const RNX_DATETIME& roToc, uint32_t uTimeSystem) const
    {
        EXPECT_EQ(uTimeSystem, roToc.uTimeSystem) << sWhere;
        EXPECT_EQ(roText.aiEpoch[0], roToc.uYear) << sWhere;
        EXPECT_EQ(roText.aiEpoch[1], roToc.uMonth) << sWhere;
        EXPECT_EQ(roText.aiEpoch[2], roToc.uDay) << sWhere;
        EXPECT_EQ(roText.aiEpoch[3], roToc.uHour) << sWhere;
        EXPECT_EQ(roText.aiEpoch[4], roToc.uMinute) << sWhere;
        EXPECT_EQ(double(roText.aiEpoch[5]), roToc.dSeconds) << sWhere;
    }
    // Compares system, satellite and epoch. The three clock values are left to the callers,
    // because the GLONASS record names two of them differently.
    template <class R>
    void Clock(const R& roRecord, uint32_t uSystem, uint32_t uTimeSystem) const
    {
        EXPECT_EQ(uSystem, roRecord.uSystem) << sWhere;
        EXPECT_EQ(roText.iSatellite, roRecord.uSatellite) << sWhere;
        Epoch(roRecord.oToc, uTimeSystem);
    }
    template <class R>
    void Keplerian(const R& r) const
    {
        Real(O(1, 2), r.dCrs, "Crs");
        Real(O(1, 3), r.dDeltaN, "DeltaN");
        Real(O(1, 4), r.dM0, "M0");
        Real(O(2, 1), r.dCuc, "Cuc");
        Real(O(2, 2), r.dE, "e");
        Real(O(2, 3), r.dCus, "Cus");
        Real(O(2, 4), r.dSqrtA, "sqrtA");
        Real(O(3, 1), r.dToe, "Toe");
        Real(O(3, 2), r.dCic, "Cic");
        Real(O(3, 3), r.dOmega0, "OMEGA0");
        Real(O(3, 4), r.dCis, "Cis");
        Real(O(4, 1), r.dI0, "i0");
        Real(O(4, 2), r.dCrc, "Crc");
        Real(O(4, 3), r.dOmega, "omega");
        Real(O(4, 4), r.dOmegaDot, "OMEGADOT");
        Real(O(5, 1), r.dIdot, "IDOT");
    }
};

// One check serves both systems because they share a record type. The L2P flag and the fit
// interval depend on the system and on the file version, so both are passed in.
void CheckGpsOrQzss(const Expect& e, const RNX_GPSEPHEMERIS& r, bool bQzss, float fVersion)
{
    e.Clock(r, bQzss ? 5 : 1, bQzss ? 5 : 1);
    e.Real(e.V(0), r.dClockBias, "af0");
    e.Real(e.V(1), r.dClockDrift, "af1");
    e.Real(e.V(2), r.dClockDriftRate, "af2");
    e.Keplerian(r);
    EXPECT_EQ(e.I<uint16_t>(1, 1), r.uIODE) << e.sWhere;
    EXPECT_EQ(e.I<uint8_t>(5, 2), r.uCodesOnL2) << e.sWhere;
    EXPECT_EQ(e.I<uint16_t>(5, 3), r.uWeek) << e.sWhere;
    // The limit lies between 3.02 and 3.03, so rounding of the float version cannot move a file to
    // the wrong side.
    const bool bNewQzss = fVersion > 3.025f;
    // For GPS a written 0 gives 0 and anything else, a blank included, gives 1. For QZSS a 0
    // counts only in files newer than 3.02; in a 3.02 file the flag is expected as 1 whatever the
    // field says.
    const uint8_t uL2P = bQzss ? (bNewQzss && e.O(5, 4) == 0.0 ? 0 : 1) : (e.O(5, 4) == 0.0 ? 0 : 1);
    EXPECT_EQ(uL2P, r.uL2PDataFlag) << e.sWhere;
    // The record keeps this value as a float, so the text value is narrowed first; a double such
    // as 2.4 would not equal its float form.
    const float fAccuracy = static_cast<float>(e.O(6, 1));
    if (std::isnan(fAccuracy))
        EXPECT_TRUE(std::isnan(r.fSvAccuracy)) << e.sWhere;
    else
        EXPECT_EQ(fAccuracy, r.fSvAccuracy) << e.sWhere;
    EXPECT_EQ(e.I<uint8_t>(6, 2), r.uSvHealth) << e.sWhere;
    e.Real(e.O(6, 3), r.dTgd, "TGD");
    EXPECT_EQ(e.I<uint16_t>(6, 4), r.uIODC) << e.sWhere;
    e.Real(e.O(7, 1), r.dTransmissionTime, "transmission time");
    const double dFit = e.O(7, 2);
    uint8_t uFit = 0xFF;
    // QZSS fields hold a flag: 0 means 2 hours, 1 means 4, and anything else, a blank included,
    // gives 0xFF. GPS fields are normally taken as the number itself, so 4.0 gives 4. In 3.02
    // files a value up to 1 is read as a flag instead: 0 gives 4 and 1 gives 6. A blank GPS field
    // stays 0xFF.
    if (bQzss)
        uFit = dFit == 0.0 ? 2 : dFit == 1.0 ? 4 : 0xFF;
    else if (!std::isnan(dFit))
        uFit = std::fabs(fVersion - 3.02f) < 1e-4f && dFit <= 1.0 ? (dFit == 0.0 ? 4 : 6) : uint8_t(dFit);
    EXPECT_EQ(uFit, r.uFitInterval) << e.sWhere;
    e.Real(e.O(7, 3), r.dSpare1, "spare 1");
    e.Real(e.O(7, 4), r.dSpare2, "spare 2");
}

// Each of the three orbit lines holds position, velocity and acceleration of one axis, then an
// integer item, so Keplerian does not apply. System and time system have different numbers here, 2
// and 7, unlike in the other checks.
void CheckGlonass(const Expect& e, const RNX_GLOEPHEMERIS& r)
{
    e.Clock(r, 2, 7);
    e.Real(e.V(0), r.dClockBias, "-TauN");
    e.Real(e.V(1), r.dRelFreqBias, "GammaN");
    e.Real(e.V(2), r.dMessageFrameTime, "tk");
    e.Real(e.O(1, 1), r.dX, "X");
    e.Real(e.O(1, 2), r.dXVelocity, "Xv");
    e.Real(e.O(1, 3), r.dXAcceleration, "Xa");
    EXPECT_EQ(e.I<uint8_t>(1, 4), r.uHealth) << e.sWhere;
    e.Real(e.O(2, 1), r.dY, "Y");
    e.Real(e.O(2, 2), r.dYVelocity, "Yv");
    e.Real(e.O(2, 3), r.dYAcceleration, "Ya");
    // The type must be signed, because GLONASS frequency numbers go below zero.
    EXPECT_EQ(e.I<int8_t>(2, 4), r.iFrequencyNumber) << e.sWhere;
    e.Real(e.O(3, 1), r.dZ, "Z");
    e.Real(e.O(3, 2), r.dZVelocity, "Zv");
    e.Real(e.O(3, 3), r.dZAcceleration, "Za");
    EXPECT_EQ(e.I<uint16_t>(3, 4), r.uAgeOfOperation) << e.sWhere;
}

// The data sources and the health are bit fields in Galileo messages, hence the 16-bit reads where
// GPS health uses 8 bits.
void CheckGalileo(const Expect& e, const RNX_GALEPHEMERIS& r)
{
    e.Clock(r, 3, 3);
    e.Real(e.V(0), r.dClockBias, "af0");
    e.Real(e.V(1), r.dClockDrift, "af1");
    e.Real(e.V(2), r.dClockDriftRate, "af2");
    e.Keplerian(r);
    EXPECT_EQ(e.I<uint16_t>(1, 1), r.uIODnav) << e.sWhere;
    EXPECT_EQ(e.I<uint16_t>(5, 2), r.uDataSources) << e.sWhere;
    EXPECT_EQ(e.I<uint16_t>(5, 3), r.uWeek) << e.sWhere;
    e.Real(e.O(5, 4), r.dSpare1, "spare 1");
    e.Real(e.O(6, 1), r.dSISA, "SISA");
    EXPECT_EQ(e.I<uint16_t>(6, 2), r.uSvHealth) << e.sWhere;
    e.Real(e.O(6, 3), r.dBgdE5aE1, "BGD a");
    e.Real(e.O(6, 4), r.dBgdE5bE1, "BGD b");
    e.Real(e.O(7, 1), r.dTransmissionTime, "transmission time");
    e.Real(e.O(7, 2), r.dSpare2, "spare 2");
    e.Real(e.O(7, 3), r.dSpare3, "spare 3");
    e.Real(e.O(7, 4), r.dSpare4, "spare 4");
}

// AODE is compared as an integer but AODC as a real, so a blank AODC must arrive as NaN while a
// blank AODE arrives as 0.
void CheckBeidou(const Expect& e, const RNX_BDSEPHEMERIS& r)
{
    e.Clock(r, 4, 4);
    e.Real(e.V(0), r.dClockBias, "a0");
    e.Real(e.V(1), r.dClockDrift, "a1");
    e.Real(e.V(2), r.dClockDriftRate, "a2");
    e.Keplerian(r);
    EXPECT_EQ(e.I<uint16_t>(1, 1), r.uAODE) << e.sWhere;
    e.Real(e.O(5, 2), r.dSpare1, "spare 1");
    EXPECT_EQ(e.I<uint16_t>(5, 3), r.uWeek) << e.sWhere;
    e.Real(e.O(5, 4), r.dSpare2, "spare 2");
    e.Real(e.O(6, 1), r.dSvAccuracy, "accuracy");
    EXPECT_EQ(e.I<uint16_t>(6, 2), r.uSatH1) << e.sWhere;
    e.Real(e.O(6, 3), r.dTgd1, "TGD1");
    e.Real(e.O(6, 4), r.dTgd2, "TGD2");
    e.Real(e.O(7, 1), r.dTransmissionTime, "transmission time");
    e.Real(e.O(7, 2), r.dAODC, "AODC");
    e.Real(e.O(7, 3), r.dSpare3, "spare 3");
    e.Real(e.O(7, 4), r.dSpare4, "spare 4");
}

void CheckIrnss(const Expect& e, const RNX_IRNEPHEMERIS& r)
{
    e.Clock(r, 6, 6);
    e.Real(e.V(0), r.dClockBias, "af0");
    e.Real(e.V(1), r.dClockDrift, "af1");
    e.Real(e.V(2), r.dClockDriftRate, "af2");
    e.Keplerian(r);
    EXPECT_EQ(e.I<uint16_t>(1, 1), r.uIODEC) << e.sWhere;
    e.Real(e.O(5, 2), r.dSpare1, "spare 1");
    EXPECT_EQ(e.I<uint16_t>(5, 3), r.uWeek) << e.sWhere;
    e.Real(e.O(5, 4), r.dSpare2, "spare 2");
    // Narrowed to float like the GPS accuracy, because the record stores a float.
    EXPECT_EQ(static_cast<float>(e.O(6, 1)), r.fUserRangeAccuracy) << e.sWhere;
    EXPECT_EQ(e.I<uint8_t>(6, 2), r.uHealth) << e.sWhere;
    e.Real(e.O(6, 3), r.dTgd, "TGD");
    e.Real(e.O(6, 4), r.dSpare3, "spare 3");
    e.Real(e.O(7, 1), r.dTransmissionTime, "transmission time");
    e.Real(e.O(7, 2), r.dSpare4, "spare 4");
    e.Real(e.O(7, 3), r.dSpare5, "spare 5");
    e.Real(e.O(7, 4), r.dSpare6, "spare 6");
}

// Pairs records with messages by position, so the reader must deliver each system in file order.
// fnCheck gets an Expect that names the file and line, which every failure text then shows.
template <class R, class F>
void CheckAll(const FileText& roText, char cLetter, const std::vector<R>& rvRecords, const std::string& rsFile,
              F&& fnCheck)
{
    const auto it = roText.mMessages.find(cLetter);
    const size_t uInFile = it == roText.mMessages.end() ? 0 : it->second.size();
    // Equal counts make the indexing below valid. A failed ASSERT leaves only this function, so
    // the caller still goes on to the other systems.
    ASSERT_EQ(uInFile, rvRecords.size()) << rsFile << " system " << cLetter;
    for (size_t i = 0; i < uInFile; ++i)
        fnCheck(Expect{it->second[i], rsFile + " line " + std::to_string(it->second[i].uLine)}, rvRecords[i]);
}

// ---- the files ----

struct Reported {
    // A problem the reader is expected to report, and how often. Only code, label and count are
    // compared; pReason explains the row to whoever edits the table.
    uint32_t uCode;
    uint32_t uLabel;
    size_t uCount;
    const char* pReason;
};

// Expectations for one file. An empty type list means that no such correction may be delivered,
// and an empty vReported that the file must read without a single message.
struct NavFileCase {
    const char* pName;
    const char* pIonoTypes;        // IONOSPHERIC CORR types delivered, in file order
    const char* pTimeCorrTypes;    // TIME SYSTEM CORR types delivered
    int32_t iLeapCurrent;          // -1: no LEAP SECONDS line
    size_t uLeapWithWeek;          // OnLeapSeconds calls
    std::vector<Reported> vReported;
};

// GoogleTest finds this by argument lookup and prints the file name for the parameter; without it,
// it would dump the bytes of the struct.
void PrintTo(const NavFileCase& c, std::ostream* pOut) { *pOut << c.pName; }

// Indexed by the uType of a correction, so the order must follow the library's type numbers. The
// same holds for the time correction table below.
const char* const kIonoTexts[] = {"?", "GAL", "GPSA", "GPSB", "BDSA", "BDSB", "QZSA", "QZSB", "IRNA", "IRNB"};
const char* const kTimeTexts[] = {"?",    "GAUT", "GPUT", "SBUT", "GLUT", "GPGA", "GLGP",
                                  "BDUT", "QZGP", "QZUT", "IRUT", "IRGP", "GAGP"};

const std::vector<NavFileCase>& Cases()
{
    static const std::vector<NavFileCase> v = {
        {"nav-301-sbas-demo_nav3.rnx", "GPSA GPSB", "SBUT", 15, 0,
         {{6, 41, 2, "SBAS message: not read"},
          {103, 41, 6, "the three orbit lines of each SBAS message"},
          {106, 6, 1, "LEAP SECONDS day 64"}}},
        {"nav-302-glonass-ZIM200CHE.rnx", "", "", 18, 1, {}},
        {"nav-302-gps-ZIM200CHE.rnx", "GPSA GPSB", "GPUT", 18, 1, {}},
        {"nav-302-mixed-BRDM00DLR-2013.rnx", "", "", 16, 0,
         {{101, 36, 6, "S and U columns filled ('1721   0') on corrections other than SBUT"}}},
        {"nav-302-qzss-30340780.rnx", "", "", -1, 0, {}},
        {"nav-303-galileo-galileo3.rnx", "GAL", "GAUT", 16, 1,
         {{103, 41, 1, "E12 2015-06-19 02:10:20, orbit line 6 value 4 '. 000000000000D+00': no number"}}},
        {"nav-303-mixed-VILL00ESP.rnx", "GPSA GPSB GAL", "GPUT GAUT GPGA", 18, 0,
         {{6, 41, 1631, "SBAS message: not read"},
          {103, 41, 1631 * 3, "the three orbit lines of each SBAS message"},
          {103, 0, 20, "GLONASS slot 26, outside 1-24: no record start"},
          {103, 41, 20 * 3, "the orbit lines of the slot-26 messages"}}},
        {"nav-304-galileo-GOLD00USA.rnx", "GAL", "", 18, 0, {}},
        {"nav-304-gps-HERT00GBR.rnx", "GPSA GPSB", "GPUT", 18, 1, {}},
        {"nav-304-mixed-AMEL00NLD.rnx", "GAL GPSA GPSB QZSA QZSB", "GAGP GAUT GPUT QZUT", 18, 1, {}},
        {"nav-304-mixed-BRDM00DLR_S-irnss.rnx", "GPSA GPSB GAL QZSA QZSB IRNA IRNB",
         "BDUT GAGP GAUT GLGP GLUT GPUT IRGP IRUT QZUT", 18, 1,
         {{101, 35, 2, "BDSA and BDSB of a 3.04 file without time mark and satellite"},
          {101, 36, 1, "IRGL: not a correction type of the library"},
          {6, 41, 6, "SBAS message: not read"},
          {103, 41, 6 * 3, "the three orbit lines of each SBAS message"}}},
        {"nav-304-mixed-SEPT1890.rnx", "", "GPUT", 18, 0,
         {{6, 41, 193, "SBAS message: not read"}, {103, 41, 193 * 3, "the three orbit lines of each SBAS message"}}},
        {"nav-304-mixed-beidou-BCEmerge.rnx", "", "BDUT", -1, 0, {}},
        {"nav-304-qzss-qzsssampl.rnx", "", "", 16, 1, {}},
    };
    return v;
}

// Joins the type names with blanks, for comparison with a table string such as "GPSA GPSB". The
// limit 10 is the length of kIonoTexts: an unknown type shows as "?" and fails the comparison
// instead of reading past the table.
std::string Types(const std::vector<RNX_IONOCORR>& rv)
{
    std::string s;
    for (const RNX_IONOCORR& r : rv)
        s += (s.empty() ? "" : " ") + std::string(r.uType < 10 ? kIonoTexts[r.uType] : "?");
    return s;
}

// Works like the overload above; 13 is the length of kTimeTexts.
std::string Types(const std::vector<RNX_TIMESYSCORR>& rv)
{
    std::string s;
    for (const RNX_TIMESYSCORR& r : rv)
        s += (s.empty() ? "" : " ") + std::string(r.uType < 13 ? kTimeTexts[r.uType] : "?");
    return s;
}

// Holds no state; it exists so that each file becomes a test of its own with its own name.
class RealNavFile : public testing::TestWithParam<NavFileCase> {};

TEST_P(RealNavFile, ReadsEveryMessageAsTheFileWritesIt)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    const NavFileCase& c = GetParam();
    const std::string sPath = RealFilePath(c.pName);
    const FileText oText = ReadFileText(sPath);

    CNavTestOutput oOut;
    CRecordingListener oListener;
    CNavTestRun oRun(oOut, oListener);
    ASSERT_EQ(eRNX_S_OK, oRun.ConvertFiles({sPath}));
    EXPECT_TRUE(oListener.vErrors.empty());

    CheckAll(oText, 'G', oOut.vGps, c.pName,
             [&](const Expect& e, const RNX_GPSEPHEMERIS& r) { CheckGpsOrQzss(e, r, false, oText.fVersion); });
    CheckAll(oText, 'J', oOut.vQzss, c.pName,
             [&](const Expect& e, const RNX_GPSEPHEMERIS& r) { CheckGpsOrQzss(e, r, true, oText.fVersion); });
    CheckAll(oText, 'R', oOut.vGlonass, c.pName, CheckGlonass);
    CheckAll(oText, 'E', oOut.vGalileo, c.pName, CheckGalileo);
    CheckAll(oText, 'C', oOut.vBeidou, c.pName, CheckBeidou);
    CheckAll(oText, 'I', oOut.vIrnss, c.pName, CheckIrnss);

    EXPECT_EQ(c.pIonoTypes, Types(oOut.vIonoCorr));
    EXPECT_EQ(c.pTimeCorrTypes, Types(oOut.vTimeSysCorr));
    if (c.iLeapCurrent < 0) {
        EXPECT_TRUE(oOut.vLeapCurrent.empty());
    } else {
        ASSERT_EQ(1u, oOut.vLeapCurrent.size());
        EXPECT_EQ(c.iLeapCurrent, oOut.vLeapCurrent[0]);
    }
    EXPECT_EQ(c.uLeapWithWeek, oOut.vLeapSeconds.size());
    ASSERT_EQ(1u, oOut.vVersionTypes.size());
    EXPECT_EQ(2u, oOut.vVersionTypes[0].uFileType);

    std::map<std::pair<uint32_t, uint32_t>, size_t> mExpected, mSeen;
    for (const Reported& r : c.vReported)
        mExpected[{r.uCode, r.uLabel}] += r.uCount;
    for (const LineReport& m : oListener.LineReports())
        ++mSeen[{m.uCode, m.uLabel}];
    EXPECT_EQ(mExpected, mSeen);
}

INSTANTIATE_TEST_SUITE_P(Files, RealNavFile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<NavFileCase>& i) {
                             // Test names may hold only letters, digits and underscores, so
                             // "nav-304-qzss-qzsssampl.rnx" becomes "nav_304_qzss_qzsssampl_rnx".
                             // File names must stay distinct after this change, because duplicate
                             // test names are refused.
                             std::string s = i.param.pName;
                             for (char& ch : s)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return s;
                         });

// Header items the README rows name, beyond the lists above.
TEST(RealNavFileHeader, CorrectionValuesAsWritten)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found";
    {
        CNavTestOutput oOut;
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener);
        oRun.ConvertFiles({RealFilePath("nav-301-sbas-demo_nav3.rnx")});
        ASSERT_EQ(1u, oOut.vTimeSysCorr.size());
        const RNX_TIMESYSCORR& r = oOut.vTimeSysCorr[0];
        EXPECT_EQ(0.1331791282e-06, r.dA0);
        EXPECT_EQ(0.107469589e-12, r.dA1);
        EXPECT_EQ(552960u, r.uRefTime);
        EXPECT_EQ(1025u, r.uRefWeek);
        EXPECT_EQ(1u, r.uSbasProvider);   // EGNOS
        EXPECT_EQ(5, r.iUtcId);
    }
    {
        CNavTestOutput oOut;
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener);
        oRun.ConvertFiles({RealFilePath("nav-303-galileo-galileo3.rnx")});
        ASSERT_EQ(1u, oOut.vIonoCorr.size());
        // ".1248D+03   .5039D+00   .2377D-01   .0000D+00": a fourth 0.0 is dropped.
        EXPECT_EQ((std::vector<double>{124.8, 0.5039, 0.02377}), oOut.vIonoCorr[0].vCoefficients);
    }
    {
        CNavTestOutput oOut;
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener);
        oRun.ConvertFiles({RealFilePath("nav-304-mixed-BRDM00DLR_S-irnss.rnx")});
        ASSERT_EQ(1u, oOut.vLeapSeconds.size());
        EXPECT_EQ(8u, oOut.vLeapSeconds[0].uTimeSystem);   // mixed file
        EXPECT_EQ(18, oOut.vLeapSeconds[0].iFuture);
        EXPECT_EQ(1929u, oOut.vLeapSeconds[0].uWeek);
        EXPECT_EQ(7u, oOut.vLeapSeconds[0].uDay);
    }
}

TEST(RealNavFileRefused, Version305AndGalileo212AsIdentified)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found";
    const struct {
        const char* pName;
        uint32_t uCode;
    } aCases[] = {
        {"neg-nav-305-mixed-WTZS00DEU.rnx", eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
        // "E" in column 21 names no file type and column 41 no system.
        {"nav-212-galileo-ceda2100.rnx", eRNX_E_HEADER_DATA_MISSING},
    };
    for (const auto& c : aCases) {
        CNavTestOutput oOut;
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener);
        const std::string sPath = RealFilePath(c.pName);
        EXPECT_EQ(eRNX_S_OK, oRun.ConvertFiles({sPath}));
        EXPECT_EQ(std::vector<uint32_t>{c.uCode}, oListener.ErrorCodes()) << c.pName;
        EXPECT_EQ(std::vector<std::string>{sPath}, oListener.ErrorNames()) << c.pName;
        EXPECT_TRUE(oOut.vLog.empty()) << c.pName;
    }
}

} // namespace

// E12 2015-06-19 02:10:20 has ". 000000000000D+00" as its BGD E5b/E1: no number, so it is reported on
// its line and not given, while the message and its other values come through.
TEST(RealNavFileValues, FieldThatIsNoNumberIsReportedAndNotGiven)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found";
    CNavTestOutput oOut;
    CRecordingListener oListener;
    CNavTestRun oRun(oOut, oListener);
    oRun.ConvertFiles({RealFilePath("nav-303-galileo-galileo3.rnx")});
    EXPECT_EQ(oListener.LineReports(), (std::vector<LineReport>{{103, 29, 41}}));
    size_t uFound = 0;
    for (const RNX_GALEPHEMERIS& r : oOut.vGalileo) {
        if (r.uSatellite != 12 || r.oToc.uHour != 2 || r.oToc.uMinute != 10 || r.oToc.dSeconds != 20.0)
            continue;
        ++uFound;
        EXPECT_TRUE(std::isnan(r.dBgdE5bE1));
        EXPECT_EQ(-0.651925802231e-08, r.dBgdE5aE1);
        EXPECT_EQ(0.440730000000e+06, r.dTransmissionTime);
    }
    EXPECT_EQ(1u, uFound);
}
