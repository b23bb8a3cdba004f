#ifndef KVORINEX_EXAMPLES_OBS_COPIER_H
#define KVORINEX_EXAMPLES_OBS_COPIER_H

// Copies an observation file from the reader to the writer: every header item goes to the matching
// setter of the writer input (LEAP SECONDS also when it gives only the current count), every epoch
// and event to the writer as it is read. The writer takes the first and last observation times,
// the satellite counts and the observation counts from what it writes, so those items are not
// forwarded.
//
// The reader delivers the values divided by their SYS / SCALE FACTOR and not the factors
// themselves: the copier reads those lines from the input file itself and gives the writer the same
// factors before the first epoch, so that scaled values keep their digits. Read the input with
// kReaderOptions to copy zero values that carry a signal strength, ionosphere values and cells that
// hold only indicators as well.
//
// A host output given as pAlso sees every call too (to record or check what is read); it may stop
// or pause the read.

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputObs.h"
#include "copy_tally.h"
#include "obs_continue_output.h"

class CObsCopier : public IRnxReaderOutputObs, public CCopyTally {
public:
    // The reader options of a copy: phase shifts applied (the reader's default) and zero values that
    // carry a signal strength indicator, type I values and indicator-only cells delivered.
    static constexpr uint32_t kReaderOptions = eRNX_RO_APPLY_PHASE_SHIFTS | eRNX_RO_KEEP_ZERO_VALUES;

    // A version number given is written instead of the input's.
    explicit CObsCopier(IRnxWriterInputObs& roWriter, IRnxReaderOutputObs* pAlso = nullptr,
                        float fVersionNumber = 0.0f)
        : oWriter(roWriter), oAlso(pAlso != nullptr ? *pAlso : oNone), fVersion(fVersionNumber)
    {
    }
    virtual ~CObsCopier() = default;
    // Without a host output, oAlso refers to this object's own oNone. A member-wise copy would
    // keep referring to the oNone of the source object and dangle once that is gone, so copying is
    // ruled out.
    CObsCopier(const CObsCopier&) = delete;
    CObsCopier& operator=(const CObsCopier&) = delete;

    // Set it before the read starts, since it is looked at only when an epoch or event arrives.
    bool bHeaderOnly = false;   // copy the header items, stop at the first epoch or event

    eRNX_READSTATUS OnSource(const std::string& r) override
    {
        ReadScaleFactorLines(r);
        return oAlso.OnSource(r);
    }
    eRNX_READSTATUS Reserved1() override { return oAlso.Reserved1(); }
    eRNX_READSTATUS OnState(const uint32_t& r) override { return oAlso.OnState(r); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Both(oAlso.OnVersionType(r), TakeItem("SetRinexVersionType", oWriter.SetRinexVersionType(Versioned(r)),
                                                           "RINEX VERSION / TYPE"));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        return Both(oAlso.OnProgram(r),
                    TakeItem("SetPgmRunByDate", oWriter.SetPgmRunByDate(r), "PGM / RUN BY / DATE"));
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        return Both(oAlso.OnComment(r), TakeItem("AddComment", oWriter.AddComment(r), "COMMENT"));
    }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override
    {
        return Both(oAlso.OnMarkerName(r), TakeItem("SetMarkerName", oWriter.SetMarkerName(r), "MARKER NAME"));
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override
    {
        return Both(oAlso.OnMarkerNumber(r),
                    TakeItem("SetMarkerNumber", oWriter.SetMarkerNumber(r), "MARKER NUMBER"));
    }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override
    {
        return Both(oAlso.OnMarkerType(r), TakeItem("SetMarkerType", oWriter.SetMarkerType(r, ""), "MARKER TYPE"));
    }
    eRNX_READSTATUS OnObserverAgency(const std::string& o, const std::string& a) override
    {
        return Both(oAlso.OnObserverAgency(o, a),
                    TakeItem("SetObserverAgency", oWriter.SetObserverAgency(o, a), "OBSERVER / AGENCY"));
    }
    eRNX_READSTATUS OnReceiver(const std::string& n, const std::string& t, const std::string& v) override
    {
        return Both(oAlso.OnReceiver(n, t, v),
                    TakeItem("SetReceiver", oWriter.SetReceiver(n, t, v), "REC # / TYPE / VERS"));
    }
    eRNX_READSTATUS OnAntenna(const std::string& n, const std::string& t) override
    {
        return Both(oAlso.OnAntenna(n, t), TakeItem("SetAntenna", oWriter.SetAntenna(n, t), "ANT # / TYPE"));
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override
    {
        return Both(oAlso.OnApproxPosition(r),
                    TakeItem("SetApproxPosition", oWriter.SetApproxPosition(r), "APPROX POSITION XYZ"));
    }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override
    {
        return Both(oAlso.OnAntennaDelta(r),
                    TakeItem("SetAntennaDelta", oWriter.SetAntennaDelta(r), "ANTENNA: DELTA"));
    }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        return Both(oAlso.OnAntennaPhaseCenter(r),
                    TakeItem("SetAntennaPhaseCenter", oWriter.SetAntennaPhaseCenter(r), "ANTENNA: PHASECENTER"));
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override
    {
        return Both(oAlso.OnAntennaBoresight(r),
                    TakeItem("SetAntennaBoresight", oWriter.SetAntennaBoresight(r), "ANTENNA: B.SIGHT XYZ"));
    }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override
    {
        return Both(oAlso.OnAntennaZeroDirAzimuth(r),
                    TakeItem("SetAntennaZeroDirAzimuth", oWriter.SetAntennaZeroDirAzimuth(r), "ANTENNA: ZERODIR AZI"));
    }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override
    {
        return Both(oAlso.OnAntennaZeroDirXyz(r),
                    TakeItem("SetAntennaZeroDirXyz", oWriter.SetAntennaZeroDirXyz(r), "ANTENNA: ZERODIR XYZ"));
    }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override
    {
        return Both(oAlso.OnCenterOfMass(r),
                    TakeItem("SetCenterOfMass", oWriter.SetCenterOfMass(r), "CENTER OF MASS: XYZ"));
    }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override
    {
        mDeclared[r.uSystem] = r.vCodes;
        return Both(oAlso.OnSysObsTypes(r),
                    TakeItem("SetSysObsTypes", oWriter.SetSysObsTypes(r), "SYS / # / OBS TYPES"));
    }
    eRNX_READSTATUS OnInterval(const double& r) override
    {
        return Both(oAlso.OnInterval(r), TakeItem("SetInterval", oWriter.SetInterval(r, 0.0), "INTERVAL"));
    }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& r) override { return oAlso.OnTimeOfFirstObs(r); }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& r) override { return oAlso.OnTimeOfLastObs(r); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override
    {
        return Both(oAlso.OnRcvClockOffsAppl(u),
                    TakeItem("SetRcvClockOffsApplied", oWriter.SetRcvClockOffsApplied(u != 0), "RCV CLOCK OFFS APPL"));
    }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override
    {
        return Both(oAlso.OnDcbsApplied(r),
                    TakeItem("SetDcbsApplied", oWriter.SetDcbsApplied(r), "SYS / DCBS APPLIED"));
    }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override
    {
        return Both(oAlso.OnPcvsApplied(r),
                    TakeItem("SetPcvsApplied", oWriter.SetPcvsApplied(r), "SYS / PCVS APPLIED"));
    }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        return Both(oAlso.OnPhaseShift(r, d),
                    TakeItem("SetPhaseShift", oWriter.SetPhaseShift(r, d), "SYS / PHASE SHIFT"));
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        return Both(oAlso.OnGlonassSlotFrq(r),
                    TakeItem("SetGlonassSlotFrq", oWriter.SetGlonassSlotFrq(r), "GLONASS SLOT / FRQ #"));
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override
    {
        return Both(oAlso.OnGlonassCodPhsBis(r),
                    TakeItem("SetGlonassCodPhsBis", oWriter.SetGlonassCodPhsBis(r), "GLONASS COD/PHS/BIS"));
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        return Both(oAlso.OnLeapSeconds(r), TakeItem("SetLeapSeconds", oWriter.SetLeapSeconds(r), "LEAP SECONDS"));
    }
    // Comes first for every LEAP SECONDS line; OnLeapSeconds follows when the line gives more.
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        return Both(oAlso.OnLeapSecondsCurrent(r),
                    TakeItem("SetLeapSecondsValue", oWriter.SetLeapSecondsValue(r), "LEAP SECONDS"));
    }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t& r) override { return oAlso.OnNrOfSatellites(r); }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& r) override { return oAlso.OnPrnNrOfObs(r); }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        if (bHeaderOnly)
            return eRNX_READ_STOP;
        ForwardScaleFactors();
        ++uRecords;
        return Both(oAlso.OnEpoch(r), Take("WriteEpochCopy", oWriter.WriteEpochCopy(r), [this, &r] {
                        if (r.oEpoch.uTimeSystem == 0 && vNotes.empty())
                            vNotes.push_back("the input gives its epochs no time system (a mixed file without TIME "
                                             "OF FIRST OBS), and the writer writes no epoch without one");
                        return "epoch " + rnxexample::EpochText(r.oEpoch) +
                               (r.oEpoch.uTimeSystem == 0 ? " without a time system" : "");
                    }));
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override
    {
        if (bHeaderOnly)
            return eRNX_READ_STOP;
        ForwardScaleFactors();
        ++uEvents;
        return Both(oAlso.OnEventEpoch(r), Take("WriteEvent", oWriter.WriteEvent(r), [&r] {
                        return "event of flag " + std::to_string(static_cast<int>(r.uFlag) - 1) + " at " + rnxexample::EpochText(r.oEpoch);
                    }));
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER& r) override { return oAlso.OnFirstEpochHeader(r); }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& r) override { return oAlso.OnHeader(r); }

private:
    // One SYS / SCALE FACTOR entry as the input says it, with its continuation lines.
    struct ScaleLine {
        char cSystem = ' ';
        int iFactor = 0;
        bool bListed = false;              // a count of codes given: only the codes listed
        std::vector<std::string> vCodes;
        bool bTypesBefore = false;         // the system's SYS / # / OBS TYPES came before it
    };

    static std::string CodeText(const RNX_OBSCODE& roCode)
    {
        static const char kTypes[] = " CLDSIX";
        static const char kAttributes[] = " PCDYMNABIQSLXWZE";
        std::string s;
        s += roCode.uType < sizeof(kTypes) - 1 ? kTypes[roCode.uType] : '?';
        s += roCode.uBand >= 1 && roCode.uBand <= 10 ? static_cast<char>('0' + roCode.uBand - 1) : '?';
        s += roCode.uAttribute < sizeof(kAttributes) - 1 ? kAttributes[roCode.uAttribute] : '?';
        return s;
    }
    static std::string Label(const std::string& rsLine)
    {
        std::string sLabel = rsLine.size() > 60 ? rsLine.substr(60) : std::string();
        while (!sLabel.empty() && sLabel.back() == ' ')
            sLabel.pop_back();
        return sLabel;
    }
    static std::vector<std::string> Tokens(const std::string& rsText)
    {
        std::vector<std::string> vTokens;
        std::istringstream oText(rsText);
        std::string sToken;
        while (oText >> sToken)
            vTokens.push_back(sToken);
        return vTokens;
    }
    static bool ReadInt(const std::string& rsText, int& riValue)
    {
        const std::vector<std::string> vTokens = Tokens(rsText);
        if (vTokens.size() != 1 || vTokens[0].find_first_not_of("0123456789") != std::string::npos ||
            vTokens[0].size() > 4)
            return false;
        riValue = std::stoi(vTokens[0]);
        return true;
    }

    // The SYS / SCALE FACTOR lines of the input's header (none when the source is not a file).
    void ReadScaleFactorLines(const std::string& rsPath)
    {
        vScaleLines.clear();
        mDeclared.clear();
        bScalesForwarded = false;
        std::ifstream oFile(rsPath, std::ios::binary);
        std::set<char> setTypesSeen;
        size_t uStillListed = 0;
        std::string sLine;
        while (std::getline(oFile, sLine)) {
            if (!sLine.empty() && sLine.back() == '\r')
                sLine.pop_back();
            const std::string sLabel = Label(sLine);
            if (sLabel == "END OF HEADER")
                break;
            if (sLabel == "SYS / # / OBS TYPES" && !sLine.empty() && sLine[0] != ' ')
                setTypesSeen.insert(sLine[0]);
            if (sLabel != "SYS / SCALE FACTOR") {
                uStillListed = 0;
                continue;
            }
            const std::string sCodes = sLine.size() > 10 ? sLine.substr(10, 50) : std::string();
            if (uStillListed > 0 && !vScaleLines.empty()) {
                // A continuation line of the entry before.
                for (const std::string& rsCode : Tokens(sCodes))
                    vScaleLines.back().vCodes.push_back(rsCode);
                uStillListed = uStillListed > Tokens(sCodes).size() ? uStillListed - Tokens(sCodes).size() : 0;
                continue;
            }
            ScaleLine oEntry;
            oEntry.cSystem = sLine.empty() ? ' ' : sLine[0];
            oEntry.bTypesBefore = setTypesSeen.count(oEntry.cSystem) != 0;
            if (!ReadInt(sLine.substr(0, 60).substr(std::min<size_t>(2, sLine.size()), 4), oEntry.iFactor))
                continue;
            int iCount = 0;
            oEntry.bListed = ReadInt(sLine.size() > 8 ? sLine.substr(8, 2) : std::string(), iCount) && iCount > 0;
            oEntry.vCodes = Tokens(sCodes);
            if (oEntry.bListed && static_cast<size_t>(iCount) > oEntry.vCodes.size())
                uStillListed = static_cast<size_t>(iCount) - oEntry.vCodes.size();
            vScaleLines.push_back(oEntry);
        }
    }

    // Gives the writer the factors that the reader divided the values by: each code of a system
    // declared before the line, the first factor of a code counting.
    void ForwardScaleFactors()
    {
        if (bScalesForwarded)
            return;
        bScalesForwarded = true;
        static const char kLetters[] = " GRECJISM";
        std::set<std::pair<uint32_t, std::string>> setTaken;
        for (const ScaleLine& roLine : vScaleLines) {
            if (roLine.iFactor != 1 && roLine.iFactor != 10 && roLine.iFactor != 100 && roLine.iFactor != 1000)
                continue;
            uint32_t uSystem = 0;
            for (uint32_t u = 1; u < sizeof(kLetters) - 1; ++u)
                if (kLetters[u] == roLine.cSystem)
                    uSystem = u;
            const auto itDeclared = mDeclared.find(uSystem);
            if (uSystem == 0 || !roLine.bTypesBefore || itDeclared == mDeclared.end())
                continue;
            // The codes in the reader's order: as listed (declared ones, once each), or all declared.
            std::vector<RNX_OBSCODE> vCodes;
            if (!roLine.bListed) {
                vCodes = itDeclared->second;
            } else {
                for (const std::string& rsCode : roLine.vCodes) {
                    for (const RNX_OBSCODE& roCode : itDeclared->second) {
                        if (CodeText(roCode) == rsCode &&
                            std::find(vCodes.begin(), vCodes.end(), roCode) == vCodes.end())
                            vCodes.push_back(roCode);
                    }
                }
            }
            // A code that has its factor already ends the line for the reader.
            RNX_SCALEFACTOR oFactor;
            oFactor.uSystem = uSystem;
            for (const RNX_OBSCODE& roCode : vCodes) {
                if (!setTaken.insert(std::make_pair(uSystem, CodeText(roCode))).second)
                    break;
                oFactor.vCodes.push_back(roCode);
            }
            if (!oFactor.vCodes.empty())
                TakeItem("SetScaleFactor", oWriter.SetScaleFactor(oFactor, static_cast<uint16_t>(roLine.iFactor)),
                         "SYS / SCALE FACTOR");
        }
    }

    // Takes the record by value, so the change stays in the copy and the reader's own record is
    // untouched. Only the version number is replaced; a given number of 0 or below leaves it as
    // read.
    RNX_RINEXVERSIONTYPE Versioned(RNX_RINEXVERSIONTYPE oVersionType) const
    {
        if (fVersion > 0.0f)
            oVersionType.fVersion = fVersion;
        return oVersionType;
    }

    IRnxWriterInputObs& oWriter;
    CContinueOutputObs oNone;
    IRnxReaderOutputObs& oAlso;
    float fVersion;
    std::vector<ScaleLine> vScaleLines;
    std::map<uint32_t, std::vector<RNX_OBSCODE>> mDeclared;   // the types read, by system
    bool bScalesForwarded = false;
};

#endif
