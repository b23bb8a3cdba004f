#ifndef KVORINEX_EXAMPLES_FILE_SUMMARIES_H
#define KVORINEX_EXAMPLES_FILE_SUMMARIES_H

// What rnxinfo prints of a file and what rnxcopy compares between a file and its copy: one reader
// output per file type that keeps a summary. Counts() is the part a whole copy gives back unchanged.

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "KvoRinex.h"
#include "example_report.h"
#include "obs_continue_output.h"

namespace rnxexample {

// A concrete summary derives from this class and from the reader's output interface of its file
// type. Its callbacks pass header items to Item(), and the rest of the program reads the result
// through this base alone.
class CFileSummary {
public:
    virtual ~CFileSummary() = default;
    // Makes the summary the reader's output of its file type.
    virtual void Attach(IRnxReader& roReader) = 0;
    // Header items are left out of this text; MissingItems compares them label by label.
    virtual std::string Counts() const = 0;
    virtual void Print(FILE* pOut) const = 0;
    // Bit s (1 << s) for every satellite system s the file uses.
    virtual uint32_t SystemMask() const { return 0; }

    // Header items delivered per label (eRNX_LABEL), in the header and in in-body header records.
    const std::map<uint32_t, unsigned long>& HeaderItems() const { return mItems; }

protected:
    // The map is ordered by label code, so the items print in that order and not in the order of
    // the file.
    void PrintItems(FILE* pOut) const
    {
        std::fprintf(pOut, "  header items:");
        const char* pSeparator = " ";
        for (const auto& roItem : mItems) {
            std::fprintf(pOut, "%s%s %lu", pSeparator, LabelName(roItem.first), roItem.second);
            pSeparator = ", ";
        }
        std::fprintf(pOut, "\n");
    }
    // Returns the continue status so that a callback can end with this call. A count of 0 still
    // creates the label's entry, which then prints as 0 but can never be reported as missing.
    eRNX_READSTATUS Item(eRNX_LABEL eLabel, unsigned long uCount = 1)
    {
        mItems[eLabel] += uCount;
        return eRNX_READ_CONTINUE;
    }

private:
    std::map<uint32_t, unsigned long> mItems;
};

// The header items of the input that its copy holds fewer of, as "LABEL (N, copy M)".
inline std::vector<std::string> MissingItems(const CFileSummary& roInput, const CFileSummary& roCopy)
{
    std::vector<std::string> vMissing;
    // The comparison goes one way: labels or items that only the copy has are not reported. With 5
    // comments in the input and 3 in the copy the entry reads "COMMENT (5, copy 3)".
    for (const auto& roItem : roInput.HeaderItems()) {
        const auto it = roCopy.HeaderItems().find(roItem.first);
        // A label the copy never delivered has no entry and counts as 0.
        const unsigned long uCopied = it == roCopy.HeaderItems().end() ? 0 : it->second;
        if (uCopied < roItem.second)
            vMissing.push_back(std::string(LabelName(roItem.first)) + " (" + std::to_string(roItem.second) +
                               ", copy " + std::to_string(uCopied) + ")");
    }
    return vMissing;
}

// Keeps the earliest and the latest of a series of epochs.
class CEpochSpan {
public:
    void Add(const RNX_DATETIME& roEpoch)
    {
        // The increment happens inside this test, and the next test relies on it: for the first
        // epoch uCount is 0 here and 1 below, so that epoch becomes both first and last. Later
        // epochs may come in any order, and an equal one changes nothing.
        if (uCount++ == 0 || Earlier(roEpoch, oFirst))
            oFirst = roEpoch;
        if (uCount == 1 || Earlier(oLast, roEpoch))
            oLast = roEpoch;
    }
    void Print(FILE* pOut, const char* pWhat) const
    {
        // Without an epoch the two members hold nothing that was added, so no line is printed.
        if (uCount != 0)
            std::fprintf(pOut, "  first %s %s, last %s\n", pWhat, EpochText(oFirst).c_str(), EpochText(oLast).c_str());
    }

private:
    static bool Earlier(const RNX_DATETIME& a, const RNX_DATETIME& b)
    {
        const uint32_t auA[] = {a.uYear, a.uMonth, a.uDay, a.uHour, a.uMinute};
        const uint32_t auB[] = {b.uYear, b.uMonth, b.uDay, b.uHour, b.uMinute};
        // The first differing field decides, from the year down to the minute: 19 March 23:59 is
        // earlier than 20 March 00:00 because the day differs before the hour is looked at.
        // Seconds count only when all five are equal. The time system is not compared, so epochs
        // are ordered by their clock reading alone.
        for (size_t i = 0; i < 5; ++i)
            if (auA[i] != auB[i])
                return auA[i] < auB[i];
        return a.dSeconds < b.dSeconds;
    }

    unsigned long uCount = 0;
    RNX_DATETIME oFirst, oLast;
};

// Builds the observation code from its numeric parts by table position. Type 1, band 2 and
// attribute 2 give "C1C"; with attribute 0 the text has two characters only.
inline std::string CodeText(const RNX_OBSCODE& roCode)
{
    static const char kTypes[] = " CLDSIX";
    static const char kAttributes[] = " PCDYMNABIQSLXWZE";
    std::string s;
    // sizeof counts the terminating null of the table, so the limit is one less; codes beyond it
    // show as '?'.
    s += roCode.uType < sizeof(kTypes) - 1 ? kTypes[roCode.uType] : '?';
    // The band is stored one above its digit: 1 gives '0' and 10 gives '9'. The limits keep the
    // result a single digit.
    s += roCode.uBand >= 1 && roCode.uBand <= 10 ? static_cast<char>('0' + roCode.uBand - 1) : '?';
    if (roCode.uAttribute != 0)
        s += roCode.uAttribute < sizeof(kAttributes) - 1 ? kAttributes[roCode.uAttribute] : '?';
    return s;
}

// ---- observation ----
class CObsSummary : public CContinueOutputObs, public CFileSummary {
public:
    // The reader gets the address of this object, so the summary has to live until the conversion
    // is over. Callbacks not overridden in this class fall to CContinueOutputObs.
    void Attach(IRnxReader& roReader) override { roReader.SetOutputObs(this); }
    std::string Counts() const override
    {
        return "epochs " + std::to_string(uEpochs) + ", timed events " + std::to_string(uEvents) + ", satellite records " +
               std::to_string(uSatellites) + ", values " + std::to_string(uValues);
    }
    void Print(FILE* pOut) const override
    {
        std::fprintf(pOut, "  marker %s\n", sMarker.c_str());
        // One line for each system, in the order in which the systems were first announced.
        for (const RNX_SYSOBSTYPES& roTypes : vTypes) {
            std::fprintf(pOut, "  %c %2zu types:", SystemLetter(roTypes.uSystem), roTypes.vCodes.size());
            for (const RNX_OBSCODE& roCode : roTypes.vCodes)
                std::fprintf(pOut, " %s", CodeText(roCode).c_str());
            std::fprintf(pOut, "\n");
        }
        PrintItems(pOut);
        std::fprintf(pOut, "  counts: %s\n", Counts().c_str());
        oSpan.Print(pOut, "epoch");
    }
    // Holds the systems of the type lists as well as those of the satellite records, so a system
    // that is announced but never observed has its bit set too.
    uint32_t SystemMask() const override { return uSystems; }

    eRNX_READSTATUS OnComment(const std::string&) override { return Item(eLABEL_COMMENT); }
    eRNX_READSTATUS OnMarkerName(const std::string& rsName) override
    {
        if (sMarker.empty())
            sMarker = rsName;
        return Item(eLABEL_MARKER_NAME);
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string&) override { return Item(eLABEL_MARKER_NUMBER); }
    eRNX_READSTATUS OnMarkerType(const uint32_t&) override { return Item(eLABEL_MARKER_TYPE); }
    eRNX_READSTATUS OnObserverAgency(const std::string&, const std::string&) override
    {
        return Item(eLABEL_OBSERVER_AGENCY);
    }
    eRNX_READSTATUS OnReceiver(const std::string&, const std::string&, const std::string&) override
    {
        return Item(eLABEL_REC_NR_TYPE_VERS);
    }
    eRNX_READSTATUS OnAntenna(const std::string&, const std::string&) override { return Item(eLABEL_ANT_NR_TYPE); }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION&) override { return Item(eLABEL_APPROX_POSITION_XYZ); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA&) override { return Item(eLABEL_ANTENNA_DELTA_HEN); }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER&) override
    {
        return Item(eLABEL_ANTENNA_PHASECENTER);
    }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ&) override { return Item(eLABEL_ANTENNA_B_SIGHT_XYZ); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double&) override { return Item(eLABEL_ANTENNA_ZERODIR_AZI); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ&) override { return Item(eLABEL_ANTENNA_ZERODIR_XYZ); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ&) override { return Item(eLABEL_CENTER_OF_MASS_XYZ); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t) override { return Item(eLABEL_RCV_CLOCK_OFFS_APPL); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED&) override { return Item(eLABEL_SYS_DCBS_APPLIED); }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED&) override { return Item(eLABEL_SYS_PCVS_APPLIED); }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT&, const double&) override
    {
        return Item(eLABEL_SYS_PHASE_SHIFT);
    }
    // Counted per pair: a slot that the copy leaves out is missing even when the line is there.
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& rv) override
    {
        return Item(eLABEL_GLONASS_SLOT_FRQ_NR, rv.size());
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS&) override { return Item(eLABEL_GLONASS_COD_PHS_BIS); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return Item(eLABEL_LEAP_SECONDS); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& roTypes) override
    {
        Item(eLABEL_SYS_NR_OBS_TYPES);
        if (roTypes.uSystem < 32)
            uSystems |= 1u << roTypes.uSystem;
        for (RNX_SYSOBSTYPES& roKnown : vTypes)
            if (roKnown.uSystem == roTypes.uSystem) {
                roKnown = roTypes;
                return eRNX_READ_CONTINUE;
            }
        vTypes.push_back(roTypes);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) override
    {
        ++uEpochs;
        oSpan.Add(roEpoch.oEpoch);
        for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
            ++uSatellites;
            uValues += CountedValues(roSatellite);
            if (roSatellite.uSystem < 32)
                uSystems |= 1u << roSatellite.uSystem;
        }
        return eRNX_READ_CONTINUE;
    }
    // A header record without a time is no event of the input: the writer ends each file with one
    // that holds the satellite statistics.
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& roEvent) override
    {
        if (roEvent.uFlag != eRNX_EPOCHFLAG_HEADER_INFO || !roEvent.oEpoch.IsUnset())
            ++uEvents;
        return eRNX_READ_CONTINUE;
    }

protected:
    // The values of a satellite record that count: all that the reader delivered.
    virtual unsigned long CountedValues(const RNX_SATOBS& roSatellite) { return roSatellite.vValues.size(); }

private:
    std::string sMarker;
    std::vector<RNX_SYSOBSTYPES> vTypes;
    unsigned long uEpochs = 0, uEvents = 0, uSatellites = 0, uValues = 0;
    uint32_t uSystems = 0;
    CEpochSpan oSpan;
};

// ---- navigation ----
class CNavSummary : public IRnxReaderOutputNav, public CFileSummary {
public:
    void Attach(IRnxReader& roReader) override { roReader.SetOutputNav(this); }
    std::string Counts() const override
    {
        std::string s = "messages";
        unsigned long uTotal = 0;
        // System codes 1 to 6 are the slots that Count() fills. Systems without messages are left
        // out of the text: 12 in slot 1 and 5 in slot 3 give "messages G 12 E 5, total 17".
        for (uint32_t u = 1; u < 7; ++u) {
            uTotal += auMessages[u];
            if (auMessages[u] != 0)
                s += std::string(" ") + SystemLetter(u) + " " + std::to_string(auMessages[u]);
        }
        return s + ", total " + std::to_string(uTotal);
    }
    void Print(FILE* pOut) const override
    {
        // These tables are indexed by the numeric codes of the records, so their order must follow
        // the codes; TableText gives "?" for a code past the end.
        static const char* const kIonoTypes[] = {"?",    "GAL",  "GPSA", "GPSB", "BDSA",
                                                 "BDSB", "QZSA", "QZSB", "IRNA", "IRNB"};
        static const char* const kCorrTypes[] = {"?",    "GAUT", "GPUT", "SBUT", "GLUT", "GPGA", "GLGP",
                                                 "BDUT", "QZGP", "QZUT", "IRUT", "IRGP", "GAGP"};
        static const char* const kProviders[] = {"", "EGNOS", "WAAS", "MSAS"};
        static const char* const kTimeSystems[] = {"", "GPS", "GLO", "GAL", "BDT", "QZS", "IRN", "UTC", "LCL"};
        for (const RNX_IONOCORR& r : vIono) {
            std::fprintf(pOut, "  IONOSPHERIC CORR %s", TableText(kIonoTypes, r.uType));
            for (const double d : r.vCoefficients)
                std::fprintf(pOut, " %s", ScientificText(d).c_str());
            // The integer division drops the part hour: 5400000 ms prints as hour 1. Without a
            // valid transmission time the field is left out.
            if (r.transmissionTime.IsValid())
                std::fprintf(pOut, ", hour %u", r.transmissionTime.uMilliseconds / 3600000u);
            if (r.uTransmittingSatId != RNX_IONOCORR::UnknownSatId)
                std::fprintf(pOut, ", satellite %u", r.uTransmittingSatId);
            std::fprintf(pOut, "\n");
        }
        for (const RNX_TIMESYSCORR& r : vTimeCorr) {
            std::fprintf(pOut, "  TIME SYSTEM CORR %s a0 %s a1 %s T %u W %u", TableText(kCorrTypes, r.uType),
                         ScientificText(r.dA0).c_str(), ScientificText(r.dA1).c_str(), r.uRefTime,
                         static_cast<unsigned>(r.uRefWeek));
            // Only this correction type carries an SBAS source. A provider code other than 0 is
            // printed by name; with 0 the satellite number stands in its place, such as S20 for
            // 20.
            if (r.uType == eRNX_TSC_SBUT) {
                if (r.uSbasProvider != 0)
                    std::fprintf(pOut, " %s", TableText(kProviders, r.uSbasProvider));
                else
                    std::fprintf(pOut, " S%02u", static_cast<unsigned>(r.uSbasSatellite));
                std::fprintf(pOut, " UTC id %d", r.iUtcId);
            }
            std::fprintf(pOut, "\n");
        }
        for (const int32_t iCurrent : vLeapCurrent)
            std::fprintf(pOut, "  LEAP SECONDS %d\n", iCurrent);
        for (const RNX_LEAPSECONDS& r : vLeap)
            std::fprintf(pOut, "  LEAP SECONDS %d, future %d from week %u day %u %s\n", r.iCurrent, r.iFuture,
                         static_cast<unsigned>(r.uWeek), static_cast<unsigned>(r.uDay),
                         TableText(kTimeSystems, r.uLineTimeSystem));
        PrintItems(pOut);
        std::fprintf(pOut, "  counts: %s\n", Counts().c_str());
        oSpan.Print(pOut, "message epoch");
    }
    uint32_t SystemMask() const override
    {
        // Built from the message counts, so a system that appears only in the header corrections
        // has no bit.
        uint32_t uMask = 0;
        for (uint32_t u = 1; u < 7; ++u)
            if (auMessages[u] != 0)
                uMask |= 1u << u;
        return uMask;
    }

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return Item(eLABEL_COMMENT); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { return Keep(vIono, r, eLABEL_IONOSPHERIC_CORR); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        return Keep(vTimeCorr, r, eLABEL_TIME_SYSTEM_CORR);
    }
    // Kept for printing but not counted, which eLABEL_UNKNOWN tells Keep(). The LEAP SECONDS item
    // is counted by OnLeapSecondsCurrent alone, so a line delivered through both calls counts
    // once.
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Keep(vLeap, r, eLABEL_UNKNOWN); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        return Keep(vLeapCurrent, r, eLABEL_LEAP_SECONDS);
    }
    // The system comes from the callback and not from the record, since the GPS and QZSS calls
    // share one record type. The clock reference time of each message feeds the epoch span.
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { return Count(eRNX_SYS_GPS, r.oToc); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { return Count(eRNX_SYS_GLONASS, r.oToc); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { return Count(eRNX_SYS_GALILEO, r.oToc); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { return Count(eRNX_SYS_BEIDOU, r.oToc); }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { return Count(eRNX_SYS_QZSS, r.oToc); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { return Count(eRNX_SYS_IRNSS, r.oToc); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }

private:
    // Stores a copy of the record, as the reference is only used during the callback, and counts
    // the header item unless the label is eLABEL_UNKNOWN.
    template <class T>
    eRNX_READSTATUS Keep(std::vector<T>& rv, const T& r, eRNX_LABEL eLabel)
    {
        rv.push_back(r);
        return eLabel == eLABEL_UNKNOWN ? eRNX_READ_CONTINUE : Item(eLabel);
    }
    eRNX_READSTATUS Count(uint32_t uSystem, const RNX_DATETIME& roToc)
    {
        // uSystem must be below 7, the size of the array. One more system needs a larger array and
        // wider loops in Counts() and SystemMask().
        ++auMessages[uSystem];
        oSpan.Add(roToc);
        return eRNX_READ_CONTINUE;
    }
    // d.dddddde+XX without the locale-dependent formatting of the C library.
    static std::string ScientificText(double d)
    {
        // Must come first: the logarithm of such a value gives no exponent that can be converted
        // to int.
        if (!std::isfinite(d))
            return "?";
        int iExponent = 0;
        // Zero has no finite logarithm; its exponent stays 0 and the text becomes 0.000000e+00.
        if (d != 0.0) {
            // floor, unlike a plain cast, also rounds down for values below 1: 0.00025 has a
            // logarithm of about -3.6, which gives exponent -4 and mantissa 2.5, so 2.500000e-04.
            iExponent = static_cast<int>(std::floor(std::log10(std::fabs(d))));
            // A mantissa this close to 10 would round to 10.000000 at six decimals. 9.9999996
            // therefore takes exponent 1, and its mantissa 0.99999996 prints as 1.000000e+01.
            if (std::fabs(d) / std::pow(10.0, iExponent) >= 9.9999995)
                ++iExponent;
        }
        const std::string sMantissa = FixedText(d / std::pow(10.0, iExponent), 10, 6);
        // The sign is written separately, so the digits come from the absolute value; a single
        // digit gets a leading zero, and three digits stay as they are.
        const std::string sExponent = std::to_string(iExponent < 0 ? -iExponent : iExponent);
        return sMantissa + (iExponent < 0 ? "e-" : "e+") + (sExponent.size() < 2 ? "0" : "") + sExponent;
    }

    std::vector<RNX_IONOCORR> vIono;
    std::vector<RNX_TIMESYSCORR> vTimeCorr;
    std::vector<RNX_LEAPSECONDS> vLeap;
    std::vector<int32_t> vLeapCurrent;
    unsigned long auMessages[7] = {};
    CEpochSpan oSpan;
};

// ---- meteorological and auxiliary data: one summary on either output interface ----
template <class TOutput>
class CMetAuxSummaryOn : public TOutput, public CFileSummary {
public:
    // The template argument picks the output interface, while bAuxTypes picks the table of type
    // names; the derived classes have to pass a matching pair.
    explicit CMetAuxSummaryOn(bool bAuxTypes) : bAux(bAuxTypes) {}

    std::string Counts() const override
    {
        return "records " + std::to_string(uRecords) + ", values " + std::to_string(uValues);
    }
    void Print(FILE* pOut) const override
    {
        std::fprintf(pOut, "  marker %s\n", sMarker.c_str());
        std::fprintf(pOut, "  %zu types:", vTypes.size());
        for (const uint32_t uType : vTypes)
            std::fprintf(pOut, " %s", TypeText(uType));
        std::fprintf(pOut, "\n");
        // NaN stands for an accuracy that was not given. The temporary string from FixedText lives
        // until the whole fprintf call is done, so its c_str() is still valid there.
        for (const RNX_SENSOR& r : vSensors)
            std::fprintf(pOut, "  sensor %s: %s %s, accuracy %s\n", TypeText(r.uObsType), r.sModel.c_str(),
                         r.sType.c_str(), std::isnan(r.dAccuracy) ? "not given" : FixedText(r.dAccuracy, 12, 1).c_str());
        for (const RNX_SENSORPOS& r : vPositions)
            std::fprintf(pOut, "  sensor position %s: %s %s %s, height %s\n", TypeText(r.uObsType),
                         FixedText(r.dX, 16, 4).c_str(), FixedText(r.dY, 16, 4).c_str(),
                         FixedText(r.dZ, 16, 4).c_str(), std::isnan(r.dH) ? "not given" : FixedText(r.dH, 16, 4).c_str());
        PrintItems(pOut);
        std::fprintf(pOut, "  counts: %s\n", Counts().c_str());
        oSpan.Print(pOut, "epoch");
    }

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return this->Item(eLABEL_COMMENT); }
    eRNX_READSTATUS OnMarkerName(const std::string& rs) override
    {
        // Here the latest name wins, unlike in the observation summary.
        sMarker = rs;
        return this->Item(eLABEL_MARKER_NAME);
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string&) override { return this->Item(eLABEL_MARKER_NUMBER); }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& rv) override
    {
        // The list is replaced, not extended, while the item count grows by the number of types,
        // so a copy that lacks a single type shows up in MissingItems.
        vTypes = rv;
        return this->Item(eLABEL_NR_TYPES_OF_OBSERV, rv.size());
    }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override
    {
        vSensors.push_back(r);
        return this->Item(eLABEL_SENSOR_MOD_TYPE_ACC);
    }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override
    {
        vPositions.push_back(r);
        return this->Item(eLABEL_SENSOR_POS_XYZ_H);
    }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override
    {
        ++uRecords;
        // NaN marks a value that is absent, so only real readings are counted. A record without
        // any still counts as a record and extends the epoch span.
        for (const auto& roValue : r.vValues)
            if (!std::isnan(roValue.second))
                ++uValues;
        oSpan.Add(r.oEpoch);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    const char* TypeText(uint32_t uCode) const
    {
        // Code 0 shows as two blanks, and the real types start at 1 in both tables. The same code
        // means different things in the two: 1 is PR in the first and TN in the second.
        static const char* const kMet[] = {"  ", "PR", "TD", "HR", "ZW", "ZD", "ZT", "WD", "WS", "RI", "HI"};
        static const char* const kAux[] = {"  ", "TN", "TE", "TT"};
        return bAux ? TableText(kAux, uCode) : TableText(kMet, uCode);
    }

    bool bAux;
    std::string sMarker;
    std::vector<uint32_t> vTypes;
    std::vector<RNX_SENSOR> vSensors;
    std::vector<RNX_SENSORPOS> vPositions;
    unsigned long uRecords = 0, uValues = 0;
    CEpochSpan oSpan;
};

// Adds only what differs between the two interfaces: how to attach to the reader and which
// reserved callbacks need a body.
class CMetSummary final : public CMetAuxSummaryOn<IRnxReaderOutputMet> {
public:
    CMetSummary() : CMetAuxSummaryOn(false) {}
    void Attach(IRnxReader& roReader) override { roReader.SetOutputMet(this); }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

// The auxiliary counterpart, with its own set of reserved callbacks; the counting and printing are
// inherited unchanged.
class CAuxSummary final : public CMetAuxSummaryOn<IRnxReaderOutputAux> {
public:
    CAuxSummary() : CMetAuxSummaryOn(true) {}
    void Attach(IRnxReader& roReader) override { roReader.SetOutputAux(this); }
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

// ---- SBAS broadcast ----
class CSbasSummary : public IRnxReaderOutputSbas, public CFileSummary {
public:
    void Attach(IRnxReader& roReader) override { roReader.SetOutputSbas(this); }
    std::string Counts() const override
    {
        return "records " + std::to_string(uRecords) + ", message bytes " + std::to_string(uBytes);
    }
    void Print(FILE* pOut) const override
    {
        // Both maps are ordered, so receivers print by index and message counts by PRN, then by
        // message type.
        for (const auto& r : mReceivers)
            std::fprintf(pOut, "  receiver %3u: %s %s\n", static_cast<unsigned>(r.first), r.second.sReceiverType.c_str(),
                         r.second.sReceiverVersion.c_str());
        for (const auto& r : mCounts)
            std::fprintf(pOut, "  PRN %3u message type %2u: %lu records\n", static_cast<unsigned>(r.first.first),
                         static_cast<unsigned>(r.first.second), r.second);
        PrintItems(pOut);
        std::fprintf(pOut, "  counts: %s\n", Counts().c_str());
        oSpan.Print(pOut, "record");
    }

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnComment(const std::string&) override { return Item(eLABEL_COMMENT); }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override
    {
        // A repeated receiver index overwrites the earlier entry, though each line still counts as
        // a header item.
        mReceivers[r.uReceiverIndex] = r;
        return Item(eLABEL_REC_INDEX_TYPE_VERS);
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override
    {
        ++uRecords;
        uBytes += r.vMessage.size();
        // A pair seen for the first time starts at 0 in the map, so this makes it 1.
        ++mCounts[{r.uSatelliteNumber, r.uMessageType}];
        oSpan.Add(r.oEpoch);
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    std::map<uint8_t, RNX_RECINDEXTYPEVERS> mReceivers;
    std::map<std::pair<uint16_t, uint8_t>, unsigned long> mCounts;   // (PRN, message type) -> records
    unsigned long uRecords = 0, uBytes = 0;
    CEpochSpan oSpan;
};

// Reads a file into the summary; the reports go to the listener.
inline eRNX_ERROR ReadSummary(const std::string& rsPath, CFileSummary& roSummary, IRnxErrorListener& roListener)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    // The pointer starts as null, so a reader that could not be created is noticed here and
    // reported as a read error.
    if (pReader == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    pReader->SetErrorListener(&roListener);
    // The listener and the summary have to be in place before Convert(), which makes the callbacks
    // while it reads.
    roSummary.Attach(*pReader);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eRead = pReader->Convert();
    // The reader is released before the return whatever the result was. After a failed read the
    // summary keeps what was delivered up to then, so callers should look at the returned code
    // first.
    ReleaseRnxReader(pReader);
    return eRead;
}

} // namespace rnxexample

#endif
