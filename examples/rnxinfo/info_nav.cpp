// rnxinfo: the summary of a navigation file: its header's correction lines and LEAP SECONDS, messages per
// system, the first and last message epoch, and every message the library reported.

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "rnxinfo.h"

namespace {

// Reads a navigation file once and prints its correction lines, leap seconds, message counts,
// epoch range and library reports. RnxInfoReportNav attaches a listener and a summary to the
// reader, and Convert fills both through callbacks. Printing follows after the reader is released
// and uses the collected copies, turning numeric codes into text through bounds-checked tables.
// System numbers 1 to 6 link the record callbacks, the counters and the printed system names, so
// the three must stay in step.
const char* const kIonoTypes[] = {"?", "GAL", "GPSA", "GPSB", "BDSA", "BDSB", "QZSA", "QZSB", "IRNA", "IRNB"};
// The position is the type code. SBUT has to stay in slot 3, because the report tests for that
// number before it prints the SBAS fields.
const char* const kTimeCorrTypes[] = {"?",    "GAUT", "GPUT", "SBUT", "GLUT", "GPGA", "GLGP",
                                      "BDUT", "QZGP", "QZUT", "IRUT", "IRGP", "GAGP"};
// Slot 0 is empty because provider 0 is handled apart, by printing the satellite instead.
const char* const kProviders[] = {"", "EGNOS", "WAAS", "MSAS"};
// Slot 0 is empty so that a LEAP SECONDS line without a time system prints nothing extra.
const char* const kTimeSystems[] = {"", "GPS", "GLO", "GAL", "BDT", "QZS", "IRN", "UTC", "LCL"};

// N is deduced from the array, so the bound follows when a table grows. With the four providers,
// code 3 gives MSAS and code 4 gives "?".
template <size_t N>
const char* Text(const char* const (&aTable)[N], uint32_t uCode)
{
    return uCode < N ? aTable[uCode] : "?";
}

// Brings errors and messages into one list in the order they arrive, and returns eRNX_S_OK for
// both.
class CNavListener : public IRnxErrorListener {
public:
    struct Report {
        uint32_t uCode;
        // Zero stands for a report on the whole file and is printed that way.
        uint32_t uLine;
        uint32_t uLabel;
    };
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        // An error comes without a line or label, so both are stored as zero; its name is dropped.
        vReports.push_back({static_cast<uint32_t>(reCode), 0, 0});
        (void)rsName;
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        vReports.push_back({roInfo.uCode, roInfo.uLineNumber, roInfo.uLabel});
        return eRNX_S_OK;
    }
    std::vector<Report> vReports;
};

// Keeps the header items and counts the messages per system with their earliest and latest epoch.
class CNavSummary : public IRnxReaderOutputNav {
public:
    std::vector<RNX_IONOCORR> vIono;
    std::vector<RNX_TIMESYSCORR> vTimeCorr;
    std::vector<RNX_LEAPSECONDS> vLeap;
    // Kept apart from vLeap because the two callbacks deliver different types. A line that
    // triggers both appears in both lists and is printed from each.
    std::vector<int32_t> vLeapCurrent;
    // Indexed by system number; slot 0 stays unused.
    uint64_t auMessages[7] = {};
    RNX_DATETIME oFirst, oLast;

    // Finds the earliest and latest epoch by comparison, so the messages need not be in time
    // order. It returns the continue status so that the record callbacks can pass it straight on.
    eRNX_READSTATUS Count(uint32_t uSystem, const RNX_DATETIME& roToc)
    {
        // Tuples compare from the left, year first, so 2020-12-31 23:00 sorts before 2021-01-01
        // 00:00.
        auto Key = [](const RNX_DATETIME& r) {
            return std::make_tuple(r.uYear, r.uMonth, r.uDay, r.uHour, r.uMinute, r.dSeconds);
        };
        // Summed before this message is counted: a total of zero marks the first message, whose
        // epoch is taken for both ends without comparing it to the unset fields.
        uint64_t uTotal = 0;
        for (uint64_t u : auMessages)
            uTotal += u;
        if (uTotal == 0 || Key(roToc) < Key(oFirst))
            oFirst = roToc;
        if (uTotal == 0 || Key(oLast) < Key(roToc))
            oLast = roToc;
        // Keeps the index inside the seven counters.
        if (uSystem < 7)
            ++auMessages[uSystem];
        return eRNX_READ_CONTINUE;
    }

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override
    {
        vIono.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        vTimeCorr.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        vLeap.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        vLeapCurrent.push_back(r);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { return Count(1, r.oToc); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { return Count(2, r.oToc); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { return Count(3, r.oToc); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { return Count(4, r.oToc); }
    // QZSS shares the GPS structure, so the number 5 is what separates the two counts.
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { return Count(5, r.oToc); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { return Count(6, r.oToc); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }
};

} // namespace

int RnxInfoReportNav(const std::string& rsPath)
{
    CNavListener oListener;
    CNavSummary oSummary;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputNav(&oSummary);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eRead = pReader->Convert();
    // Everything printed below lives in oSummary and oListener, so the reader can go first.
    ReleaseRnxReader(pReader);

    for (const RNX_IONOCORR& r : oSummary.vIono) {
        std::printf("  IONOSPHERIC CORR %-4s", Text(kIonoTypes, r.uType));
        for (double d : r.vCoefficients)
            std::printf(" %12.4e", d);
        // Whole hours by integer division: 7200000 ms prints as hour 2, and 5400000 ms as hour 1.
        // An invalid time prints nothing.
        if (r.transmissionTime.IsValid())
            std::printf("  hour %u", r.transmissionTime.uMilliseconds / 3600000u);
        if (r.uTransmittingSatId != RNX_IONOCORR::UnknownSatId)
            std::printf("  satellite %u", r.uTransmittingSatId);
        std::printf("\n");
    }
    for (const RNX_TIMESYSCORR& r : oSummary.vTimeCorr) {
        std::printf("  TIME SYSTEM CORR %-4s a0 %18.10e a1 %17.9e T %u W %u", Text(kTimeCorrTypes, r.uType), r.dA0,
                    r.dA1, r.uRefTime, static_cast<unsigned>(r.uRefWeek));
        // Type 3 is SBUT. A nonzero provider prints as its name, or "?" when it is not in the
        // table; otherwise the satellite number follows, with 5 shown as S05.
        if (r.uType == 3) {
            if (r.uSbasProvider != 0)
                std::printf(" %s", Text(kProviders, r.uSbasProvider));
            else
                std::printf(" S%02u", static_cast<unsigned>(r.uSbasSatellite));
            std::printf(" UTC id %d", r.iUtcId);
        }
        std::printf("\n");
    }
    for (int32_t iCurrent : oSummary.vLeapCurrent)
        std::printf("  LEAP SECONDS %d\n", iCurrent);
    for (const RNX_LEAPSECONDS& r : oSummary.vLeap)
        std::printf("  LEAP SECONDS %d, future %d from week %u day %u%s%s\n", r.iCurrent, r.iFuture,
                    static_cast<unsigned>(r.uWeek), static_cast<unsigned>(r.uDay), r.uLineTimeSystem ? " " : "",
                    Text(kTimeSystems, r.uLineTimeSystem));

    // In the same order as auMessages, with slot 0 as filler.
    const char* const apSystems[] = {"", "GPS", "GLONASS", "Galileo", "BeiDou", "QZSS", "NavIC/IRNSS"};
    uint64_t uTotal = 0;
    std::printf("  messages:");
    for (uint32_t u = 1; u < 7; ++u) {
        // Systems without messages are left out of the line, and a total of zero prints "none"
        // instead.
        uTotal += oSummary.auMessages[u];
        if (oSummary.auMessages[u] != 0)
            std::printf(" %s %llu", apSystems[u], static_cast<unsigned long long>(oSummary.auMessages[u]));
    }
    std::printf("%s\n", uTotal == 0 ? " none" : "");
    // The epochs are set once a message has been counted, so the total guards them.
    if (uTotal != 0)
        std::printf("  first message epoch %s, last %s\n", RnxInfoEpochText(oSummary.oFirst).c_str(),
                    RnxInfoEpochText(oSummary.oLast).c_str());
    std::printf("  %zu messages reported\n", oListener.vReports.size());
    for (const CNavListener::Report& r : oListener.vReports) {
        if (r.uLine == 0)
            std::printf("    code %u for the file\n", r.uCode);
        else
            std::printf("    code %u, line %u, %s\n", r.uCode, r.uLine, RnxInfoLabelText(r.uLabel));
    }
    // The reports listed above do not affect this value; it depends on Convert alone.
    return eRead == eRNX_S_OK ? 0 : 1;
}
