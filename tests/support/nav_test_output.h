#ifndef KVORINEX_TESTS_NAV_TEST_OUTPUT_H
#define KVORINEX_TESTS_NAV_TEST_OUTPUT_H

// Recording navigation output and a helper that reads sources through the public reader.

#include <cstdint>
#include <cstdio>
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "obs_test_output.h"
#include "r2_test_sources.h"   // CMemorySource, HeaderLine, VersionLine

// Keeps what it is given; vLog names every call in order. fnAnswer may answer a call with a status.
class CNavTestOutput : public IRnxReaderOutputNav {
public:
    std::vector<std::string> vLog;
    std::vector<std::string> vSources, vComments;
    std::vector<uint32_t> vStates;
    std::vector<RNX_RINEXVERSIONTYPE> vVersionTypes;
    std::vector<RNX_PGMRUNBYDATE> vPrograms;
    std::vector<RNX_IONOCORR> vIonoCorr;
    std::vector<RNX_TIMESYSCORR> vTimeSysCorr;
    std::vector<RNX_LEAPSECONDS> vLeapSeconds;
    std::vector<int32_t> vLeapCurrent;
    // Two lists of one type: QZSS records arrive in the GPS structure and are told apart by the
    // callback that delivered them.
    std::vector<RNX_GPSEPHEMERIS> vGps, vQzss;
    std::vector<RNX_GLOEPHEMERIS> vGlonass;
    std::vector<RNX_GALEPHEMERIS> vGalileo;
    std::vector<RNX_BDSEPHEMERIS> vBeidou;
    std::vector<RNX_IRNEPHEMERIS> vIrnss;
    std::vector<RNX_NAVFILE> vNavFiles;
    std::function<eRNX_READSTATUS(const std::string&)> fnAnswer;

    // The callbacks store their argument before calling this, so fnAnswer already sees the new
    // item. The check for an empty function is needed because calling one throws.
    eRNX_READSTATUS Log(const char* pName)
    {
        vLog.push_back(pName);
        return fnAnswer ? fnAnswer(pName) : eRNX_READ_CONTINUE;
    }
    // Counts ephemeris records of the six kinds only; corrections, leap seconds and vNavFiles are
    // left out.
    size_t Messages() const
    {
        return vGps.size() + vQzss.size() + vGlonass.size() + vGalileo.size() + vBeidou.size() + vIrnss.size();
    }

    eRNX_READSTATUS OnSource(const std::string& r) override { vSources.push_back(r); return Log("OnSource"); }
    eRNX_READSTATUS Reserved1() override { return Log("Reserved1"); }
    eRNX_READSTATUS OnState(const uint32_t& r) override
    {
        vStates.push_back(r);
        // A section other than 1, 2 or 4 is logged as "OnState?"; its number can still be read
        // from vStates.
        return Log(r == 1 ? "OnState1" : r == 2 ? "OnState2" : r == 4 ? "OnState4" : "OnState?");
    }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { vVersionTypes.push_back(r); return Log("OnVersionType"); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { vPrograms.push_back(r); return Log("OnProgram"); }
    eRNX_READSTATUS OnComment(const std::string& r) override { vComments.push_back(r); return Log("OnComment"); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { vIonoCorr.push_back(r); return Log("OnIonoCorr"); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override { vTimeSysCorr.push_back(r); return Log("OnTimeSystemCorr"); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { vLeapSeconds.push_back(r); return Log("OnLeapSeconds"); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override { vLeapCurrent.push_back(r); return Log("OnLeapSecondsCurrent"); }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { vGps.push_back(r); return Log("OnGpsRecord"); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { vGlonass.push_back(r); return Log("OnGlonassRecord"); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { vGalileo.push_back(r); return Log("OnGalileoRecord"); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { vBeidou.push_back(r); return Log("OnBeidouRecord"); }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { vQzss.push_back(r); return Log("OnQzssRecord"); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { vIrnss.push_back(r); return Log("OnIrnssRecord"); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE& r) override { vNavFiles.push_back(r); return Log("OnNavFile"); }
};

// A reader facade with the output and listener registered and the options set; released on exit.
class CNavTestRun {
public:
    CNavTestRun(CNavTestOutput& roOutput, CRecordingListener& roListener, uint32_t uOptions = 8,
                uint32_t uOptions2 = 0)
    {
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&roListener);
        pReader->SetOutputNav(&roOutput);
        pReader->SetOptions(uOptions);
        pReader->SetOptions2(uOptions2);
    }
    ~CNavTestRun() { ReleaseRnxReader(pReader); }
    CNavTestRun(const CNavTestRun&) = delete;
    CNavTestRun& operator=(const CNavTestRun&) = delete;

    // Listener, output and options are in place since construction, so the input is all that has
    // to be set before Convert.
    eRNX_ERROR ConvertFiles(const std::vector<std::string>& rvPaths)
    {
        pReader->SetInputFiles(rvPaths);
        return pReader->Convert();
    }
    eRNX_ERROR ConvertSources(const std::vector<IRnxReaderDataSource*>& rvSources)
    {
        pReader->SetInputSources(rvSources);
        return pReader->Convert();
    }

    // Public so that a test can make further settings on the reader before converting.
    IRnxReader* pReader = nullptr;
};

// ---- navigation text built as a writer of such files would write it ----

// A value as a 19-column field with a D exponent; NaN gives blanks.
inline std::string NavField(double dValue)
{
    // Only NaN differs from itself. The 19 blanks keep the fields after it in their columns.
    if (dValue != dValue)
        return std::string(19, ' ');
    char acText[40];
    // 1.0 needs 18 characters, "1.000000000000E+00", and gets one leading blank; a minus sign
    // takes that place. A negative value with a three-digit exponent would need 20, so such values
    // do not fit the column.
    std::snprintf(acText, sizeof(acText), "%19.12E", dValue);
    std::string sText = acText;
    const size_t uLetter = sText.find('E');
    // An infinity prints without an exponent letter, so there may be nothing to replace.
    if (uLetter != std::string::npos)
        sText[uLetter] = 'D';
    return sText;
}

// Header of a navigation file: version, type "N" and system letter, program line, END OF HEADER.
inline std::vector<std::string> NavHeader(const std::string& rsVersion, const std::string& rsSystem,
                                          const std::vector<std::string>& rvMoreLines = {})
{
    std::vector<std::string> v = {r2test::VersionLine(rsVersion, "N", rsSystem),
                                  r2test::HeaderLine("kvotest             tester              20200517 000000 UTC",
                                                     "PGM / RUN BY / DATE")};
    // Extra header lines go after the program line and before END OF HEADER, in the order given.
    v.insert(v.end(), rvMoreLines.begin(), rvMoreLines.end());
    v.push_back(r2test::HeaderLine("", "END OF HEADER"));
    return v;
}

// One message: the first line for the satellite ("G05") at 2020-05-17 00:00:00 and its orbit lines; value i of
// the list (clock values first) is rvValues[i] when given, else i + 1.
inline std::vector<std::string> NavMessage(const std::string& rsSatellite, size_t uOrbitLines,
                                           const std::map<size_t, double>& rmValues = {})
{
    // Looks up by position in the whole message, not within a line. The default i + 1 makes the
    // values distinct, so a field read from the wrong place shows up.
    auto Value = [&](size_t i) {
        const auto it = rmValues.find(i);
        return it != rmValues.end() ? it->second : double(i + 1);
    };
    std::vector<std::string> v;
    // The satellite and epoch fill 23 columns and positions 0 to 2 follow in three fields of 19,
    // which makes 80.
    v.push_back(rsSatellite + " 2020 05 17 00 00 00" + NavField(Value(0)) + NavField(Value(1)) + NavField(Value(2)));
    for (size_t k = 0; k < uOrbitLines; ++k) {
        std::string sLine = "    ";
        for (size_t p = 0; p < 4; ++p)
            sLine += NavField(Value(3 + 4 * k + p));
        v.push_back(sLine);
    }
    return v;
}

// Concatenates in argument order, so the header must be passed first.
inline std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> aParts)
{
    std::vector<std::string> v;
    for (const auto& r : aParts)
        v.insert(v.end(), r.begin(), r.end());
    return v;
}

#endif
