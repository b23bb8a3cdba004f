// A 64-bit digest (FNV-1a) of every field of the records the library hands to the host. Reading
// each field also lets the sanitizers see a record that is dangling or half built. Floating
// values are taken by their bits, so NaN compares equal to itself.
#ifndef KVORINEX_FUZZ_DIGEST_H
#define KVORINEX_FUZZ_DIGEST_H

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "RnxInterfaces.h"
#include "RnxNavRecords.h"
#include "RnxObsRecords.h"
#include "RnxRecords.h"

// Folds values one byte at a time into a single running 64-bit state, so the result depends on
// both the values and their order. Add picks an overload by type: records list their fields to the
// variadic form, which peels them off one by one until numbers, strings and containers end up in
// Byte. Strings, vectors and maps put their size first, which keeps neighbouring fields apart.
// Nothing resets or finishes the state, so one object serves one digest, and uValue can be read at
// any point. A record field takes part only if its overload names it.
class CFuzzDigest {
public:
    // The start has to be nonzero: from zero, a leading zero byte would leave the state at zero,
    // and runs of zeros of different lengths would look alike.
    uint64_t uValue = 1469598103934665603ull;

    void Byte(uint8_t u)
    {
        // The exclusive-or comes before the multiplication, so the byte just added is already
        // spread over the higher bits. The product wraps modulo 2^64, which is well defined for
        // unsigned types.
        uValue ^= u;
        uValue *= 1099511628211ull;
    }
    // Restricted to integers, bool and enums, so that it doesn't compete with the overloads for
    // containers and records. Values are widened to 64 bits first, so a uint8_t 5 and a uint32_t 5
    // add the same bytes, and a signed -1 becomes eight 0xFF bytes.
    template <typename T>
    typename std::enable_if<std::is_integral<T>::value || std::is_enum<T>::value>::type Add(T v)
    {
        uint64_t u = static_cast<uint64_t>(v);
        // Low byte first by shifting, not by reading memory, so integers digest alike whatever the
        // byte order of the machine. 0x0102 gives 02, 01 and then six zero bytes.
        for (int i = 0; i < 8; ++i, u >>= 8)
            Byte(static_cast<uint8_t>(u));
    }
    void Add(double d)
    {
        uint64_t u;
        // Copying the bits avoids a numeric conversion that would drop the fraction. It also means
        // that 0.0 and -0.0 give different digests although they compare equal.
        std::memcpy(&u, &d, sizeof u);
        Add(u);
    }
    // Widening a finite float to double is exact, so no difference between two floats is lost
    // here.
    void Add(float f) { Add(static_cast<double>(f)); }
    void Add(const std::string& s)
    {
        // Without the length, the pairs "ab", "c" and "a", "bc" would feed the same bytes. The
        // loop runs over the size, so embedded zero characters count too.
        Add(s.size());
        for (char c : s)
            Byte(static_cast<uint8_t>(c));
    }
    template <typename T>
    void Add(const std::vector<T>& v)
    {
        // An empty vector still adds its size of zero, so an element that moves from one vector
        // field to the next changes the digest.
        Add(v.size());
        // Elements may be records whose overloads stand further down: inside a member function
        // body the whole class is already known, so their order in the class doesn't matter.
        for (const T& r : v)
            Add(r);
    }
    template <typename A, typename B>
    void Add(const std::pair<A, B>& r)
    {
        Add(r.first);
        Add(r.second);
    }
    template <typename K, typename V>
    void Add(const std::map<K, V>& m)
    {
        // A std::map is walked in key order, so two maps with equal content digest alike however
        // they were filled.
        Add(m.size());
        for (const auto& r : m) {
            Add(r.first);
            Add(r.second);
        }
    }
    // Needs at least two arguments, so a single one goes to the overload for its type and ends the
    // recursion. Add(a, b, c) becomes Add(a), Add(b, c), then Add(b), Add(c). The number of
    // arguments isn't mixed in.
    template <typename T, typename U, typename... Rest>
    void Add(const T& a, const U& b, const Rest&... rest)
    {
        Add(a);
        Add(b, rest...);
    }

    // ---- common records ----
    void Add(const RNX_DATETIME& r) { Add(r.uTimeSystem, r.uYear, r.uMonth, r.uDay, r.uHour, r.uMinute, r.dSeconds); }
    void Add(const RNX_RINEXVERSIONTYPE& r) { Add(r.fVersion, r.uFileType, r.uSatSystem); }
    void Add(const RNX_PGMRUNBYDATE& r) { Add(r.sProgram, r.sRunBy, r.oDate); }
    void Add(const RNX_LEAPSECONDS& r) { Add(r.uTimeSystem, r.uLineTimeSystem, r.iCurrent, r.iFuture, r.uWeek, r.uDay); }
    // File name and line number are part of the digest, so runs that are to be compared must name
    // their sources alike.
    void Add(const RNX_ERRORINFO& r) { Add(r.uCode, r.sFileName, r.uLineNumber, r.uLabel); }

    // ---- observation records ----
    void Add(const RNX_OBSCODE& r) { Add(r.uType, r.uBand, r.uAttribute); }
    void Add(const RNX_OBSKEY& r) { Add(r.iSystem, r.uSatellite, r.oCode); }
    void Add(const RNX_SYSOBSTYPES& r) { Add(r.uSystem, r.vCodes); }
    void Add(const RNX_APPROXPOSITION& r) { Add(r.uKind, r.dC1, r.dC2, r.dC3); }
    void Add(const RNX_ANTENNADELTA& r) { Add(r.uKind, r.dC1, r.dC2, r.dC3); }
    void Add(const RNX_ANTENNAXYZ& r) { Add(r.uKind, r.dC1, r.dC2, r.dC3); }
    void Add(const RNX_ANTPHASECENTER& r) { Add(r.uSystem, r.oCode, r.oOffset); }
    void Add(const RNX_CORRAPPLIED& r) { Add(r.uSystem, r.sProgram, r.sSource); }
    void Add(const RNX_PHASESHIFT& r) { Add(r.uSystem, r.oCode, r.vSatellites); }
    void Add(const RNX_GLOSLOTFRQ& r) { Add(r.uSlot, r.iFrequencyNumber); }
    void Add(const RNX_GLOCODPHSBIS& r) { Add(r.dC1C, r.dC1P, r.dC2C, r.dC2P); }
    void Add(const RNX_OBSCOUNT& r) { Add(r.oCode, r.iCount); }
    void Add(const RNX_PRNOBSCOUNT& r) { Add(r.uSystem, r.uSatellite, r.vCounts); }
    void Add(const RNX_OBSVALUE& r) { Add(r.oCode, r.dValue, r.uLLI, r.uSSI); }
    void Add(const RNX_SATOBS& r) { Add(r.uSystem, r.uSatellite, r.vValues); }
    void Add(const RNX_OBSEPOCH& r) { Add(r.oEpoch, r.uFlag, r.uBits, r.uSignalStrengthUnit, r.dRcvClockOffset, r.vSatellites); }
    void Add(const RNX_CYCLESLIP& r) { Add(r.uSystem, r.uSatellite, r.vPhases); }
    void Add(const RNX_OBSEVENT& r) { Add(r.oEpoch, r.uFlag, r.vSatellites); }
    void Add(const RNX_OBSHEADER& r)
    {
        Add(r.sSourceName, r.oVersionType, r.oProgram, r.vComments, r.sObserver, r.sAgency, r.sReceiverNumber,
            r.sReceiverType, r.sReceiverVersion, r.sAntennaNumber, r.sAntennaType, r.oAntennaDelta);
        // Splitting the fields over several calls is only for length: the state carries on, so the
        // result is the same as from one long call.
        Add(r.oAntennaPhaseCenter, r.mAntennaPhaseCenters, r.oAntennaBoresight, r.dAntennaZeroDirAzimuth,
            r.oAntennaZeroDirXyz, r.oCenterOfMass, r.vObsTypes, r.uSignalStrengthUnit, r.dInterval,
            r.uRcvClockOffsAppl, r.oDcbsApplied, r.vDcbsApplied, r.oPcvsApplied, r.vPcvsApplied);
        Add(r.uPhaseShiftsPresent, r.iLeapSeconds, r.uNrOfSatellites, r.vObsCounts, r.sMarkerName, r.sMarkerNumber,
            r.uMarkerType, r.sMarkerTypeText, r.oApproxPosition, r.oFirstEpoch, r.oLastEpoch, r.uKinematic,
            r.uNrOfEpochs);
    }

    // ---- navigation records ----
    void Add(const RNX_WEEKTIME& r) { Add(r.uWeek, r.uMilliseconds); }
    void Add(const RNX_IONOCORR& r) { Add(r.uType, r.uTransmittingSatId, r.transmissionTime, r.vCoefficients); }
    void Add(const RNX_TIMESYSCORR& r)
    {
        Add(r.uType, r.dA0, r.dA1, r.uRefTime, r.uRefWeek, r.uSbasProvider, r.uSbasSatellite, r.iUtcId);
    }
    void Add(const RNX_GPSEPHEMERIS& r)
    {
        Add(r.uSystem, r.uSatellite, r.oToc, r.dClockBias, r.dClockDrift, r.dClockDriftRate, r.uIODE, r.dCrs,
            r.dDeltaN, r.dM0, r.dCuc, r.dE, r.dCus, r.dSqrtA, r.dToe, r.dCic, r.dOmega0, r.dCis, r.dI0, r.dCrc);
        // Spare fields are digested as well, so a difference in them is noticed like one in any
        // named value.
        Add(r.dOmega, r.dOmegaDot, r.dIdot, r.uCodesOnL2, r.uWeek, r.uL2PDataFlag, r.fSvAccuracy, r.uSvHealth,
            r.dTgd, r.uIODC, r.dTransmissionTime, r.uFitInterval, r.dSpare1, r.dSpare2);
    }
    void Add(const RNX_GLOEPHEMERIS& r)
    {
        Add(r.uSystem, r.uSatellite, r.oToc, r.dClockBias, r.dRelFreqBias, r.dMessageFrameTime, r.dX, r.dXVelocity,
            r.dXAcceleration, r.uHealth, r.dY, r.dYVelocity, r.dYAcceleration, r.iFrequencyNumber, r.dZ,
            r.dZVelocity, r.dZAcceleration, r.uAgeOfOperation);
    }
    void Add(const RNX_GALEPHEMERIS& r)
    {
        Add(r.uSystem, r.uSatellite, r.oToc, r.dClockBias, r.dClockDrift, r.dClockDriftRate, r.uIODnav, r.dCrs,
            r.dDeltaN, r.dM0, r.dCuc, r.dE, r.dCus, r.dSqrtA, r.dToe, r.dCic, r.dOmega0, r.dCis, r.dI0, r.dCrc);
        Add(r.dOmega, r.dOmegaDot, r.dIdot, r.uDataSources, r.uWeek, r.dSpare1, r.dSISA, r.uSvHealth, r.dBgdE5aE1,
            r.dBgdE5bE1, r.dTransmissionTime, r.dSpare2, r.dSpare3, r.dSpare4);
    }
    void Add(const RNX_BDSEPHEMERIS& r)
    {
        Add(r.uSystem, r.uSatellite, r.oToc, r.dClockBias, r.dClockDrift, r.dClockDriftRate, r.uAODE, r.dCrs,
            r.dDeltaN, r.dM0, r.dCuc, r.dE, r.dCus, r.dSqrtA, r.dToe, r.dCic, r.dOmega0, r.dCis, r.dI0, r.dCrc);
        Add(r.dOmega, r.dOmegaDot, r.dIdot, r.dSpare1, r.uWeek, r.dSpare2, r.dSvAccuracy, r.uSatH1, r.dTgd1, r.dTgd2,
            r.dTransmissionTime, r.dAODC, r.dSpare3, r.dSpare4);
    }
    void Add(const RNX_IRNEPHEMERIS& r)
    {
        Add(r.uSystem, r.uSatellite, r.oToc, r.dClockBias, r.dClockDrift, r.dClockDriftRate, r.uIODEC, r.dCrs,
            r.dDeltaN, r.dM0, r.dCuc, r.dE, r.dCus, r.dSqrtA, r.dToe, r.dCic, r.dOmega0, r.dCis, r.dI0, r.dCrc);
        Add(r.dOmega, r.dOmegaDot, r.dIdot, r.uWeek, r.dSpare1, r.dSpare2, r.fUserRangeAccuracy, r.uHealth, r.dTgd,
            r.dSpare3, r.dTransmissionTime, r.dSpare4, r.dSpare5, r.dSpare6);
    }
    void Add(const RNX_NAVFILE& r)
    {
        // The vectors of the constellations come one after another, each with its size. One record
        // in vGps with vQzss empty therefore differs from the reverse, even when the record is the
        // same.
        Add(r.sSourceName, r.oVersionType, r.oProgram, r.vComments, r.vIonoCorr, r.vTimeSysCorr, r.oLeapSeconds,
            r.vGps, r.vGlonass, r.vGalileo, r.vBeidou, r.vQzss, r.vIrnss);
    }

    // ---- meteorological, auxiliary and SBAS records ----
    void Add(const RNX_SENSOR& r) { Add(r.sModel, r.sType, r.dAccuracy, r.uObsType); }
    void Add(const RNX_SENSORPOS& r) { Add(r.uCoordKind, r.dX, r.dY, r.dZ, r.dH, r.uObsType); }
    // Both the meteorological and the auxiliary output pass this type; the callback name added by
    // the log tells their entries apart.
    void Add(const RNX_METAUXHEADER& r)
    {
        Add(r.sSourceName, r.oVersionType, r.oProgram, r.vComments, r.vObsTypes, r.vSensors, r.sMarkerName,
            r.sMarkerNumber, r.vSensorPositions, r.oFirstEpoch, r.oLastEpoch, r.uNrOfRecords);
    }
    void Add(const RNX_METAUXDATA& r) { Add(r.oEpoch, r.vValues); }
    void Add(const RNX_RECINDEXTYPEVERS& r) { Add(r.uReceiverIndex, r.sReceiverType, r.sReceiverVersion); }
    void Add(const RNX_SBASHEADER& r)
    {
        Add(r.sSourceName, r.oVersionType, r.oProgram, r.vComments, r.vReceivers, r.oFirstEpoch, r.oLastEpoch,
            r.uNrOfRecords);
    }
    void Add(const RNX_SBASRECORD& r)
    {
        Add(r.uSatelliteNumber, r.oEpoch, r.uBand, r.uMessageLength, r.uReceiverChannel, r.uSource, r.uMessageType,
            r.vMessage);
    }
};

#endif
