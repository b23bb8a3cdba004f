// RINEX 3 observation data records: the hot path of writing. One epoch is formatted into one reused
// blank-filled area with its digits written in place.

#include <charconv>
#include <cmath>
#include <cstring>
#include <new>

#include "RnxKeywordWriter.h"
#include "RnxNumberFields.h"
#include "RnxStringFormat.h"
#include "RnxTables.h"

namespace {
namespace obsrec {

const double kSpeedOfLight = 299792458.0;
// Longest epoch line with its CR LF; the satellite lines start this far into the area so that the
// epoch line, whose length is known only at the end, can be moved in front of them.
const size_t kEpochLineReserve = 58;
const size_t kCellWidth = 16;
const size_t kValueWidth = 14;
const uint32_t kMaxSatellitesPerEpoch = 999;   // the epoch line has three columns for the count
const size_t kClockColumn = 41;                 // 0-based start of the 15-column clock offset field
const size_t kClockWidth = 15;
// Per-column lookup state is kept for this many columns of all systems together; columns beyond
// work without it (same result, slower).
const size_t kMaxCachedColumns = 256;
const uint32_t kNoEntry = 0xFFFFFFFFu;

using CountMap = std::map<RNX_OBSKEY, uint32_t>;
using PhaseMap = std::map<RNX_OBSKEY, double>;
using ScaleMap = std::map<RNX_OBSKEY, uint16_t>;

// Within one epoch the satellites of a system mostly come in ascending order, so the keys
// {system, satellite, code} of one column lie next to each other in map order: a lookup walks on
// from the previous satellite's position instead of searching the whole map.
struct ColumnCache {
    CountMap::iterator itCount;
    PhaseMap::const_iterator itPhase;
    double dScale = 1.0;
    uint8_t uCountSatellite = 0;
    uint8_t uPhaseSatellite = 0;
    bool bCount = false;
    bool bPhase = false;
    bool bScale = false;
};

// lower_bound of rmMap for roKey, starting from the lower_bound of an earlier key of the same column.
template <typename Map, typename Iterator>
Iterator SeekColumnKey(Map& rmMap, Iterator itFrom, bool bFromValid, uint8_t uFromSatellite, const RNX_OBSKEY& roKey)
{
    if (bFromValid && roKey.uSatellite >= uFromSatellite) {
        for (int iStep = 0; iStep < 4; ++iStep) {
            if (itFrom == rmMap.end() || !(itFrom->first < roKey))
                return itFrom;
            ++itFrom;
        }
        if (itFrom == rmMap.end() || !(itFrom->first < roKey))
            return itFrom;
    }
    return rmMap.lower_bound(roKey);
}

void CountObservation(CountMap& rmCounts, ColumnCache* pCache, const RNX_OBSKEY& roKey)
{
    if (pCache == nullptr) {
        ++rmCounts[roKey];
        return;
    }
    auto itCount = SeekColumnKey(rmCounts, pCache->itCount, pCache->bCount, pCache->uCountSatellite, roKey);
    if (itCount == rmCounts.end() || roKey < itCount->first)
        itCount = rmCounts.emplace_hint(itCount, roKey, 0u);
    ++itCount->second;
    pCache->itCount = itCount;
    pCache->uCountSatellite = roKey.uSatellite;
    pCache->bCount = true;
}

// Phase shift of the key, or nullptr.
const double* FindPhaseShift(const PhaseMap& rmShifts, ColumnCache* pCache, const RNX_OBSKEY& roKey)
{
    PhaseMap::const_iterator itShift;
    if (pCache == nullptr) {
        itShift = rmShifts.lower_bound(roKey);
    } else {
        itShift = SeekColumnKey(rmShifts, pCache->itPhase, pCache->bPhase, pCache->uPhaseSatellite, roKey);
        pCache->itPhase = itShift;
        pCache->uPhaseSatellite = roKey.uSatellite;
        pCache->bPhase = true;
    }
    if (itShift == rmShifts.end() || roKey < itShift->first)
        return nullptr;
    return &itShift->second;
}

// Factor of a column: that of all types of the system when given, else that of the code.
double FindScaleFactor(const ScaleMap& rmFactors, ColumnCache* pCache, int32_t iSystem, const RNX_OBSCODE& roCode)
{
    if (pCache != nullptr && pCache->bScale)
        return pCache->dScale;
    RNX_OBSKEY oKey;
    oKey.iSystem = iSystem;
    auto itFactor = rmFactors.find(oKey);
    if (itFactor == rmFactors.end()) {
        oKey.oCode = roCode;
        itFactor = rmFactors.find(oKey);
    }
    const double dFactor = itFactor == rmFactors.end() ? 1.0 : static_cast<double>(itFactor->second);
    if (pCache != nullptr) {
        pCache->dScale = dFactor;
        pCache->bScale = true;
    }
    return dFactor;
}

const char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                          "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                          "8081828384858687888990919293949596979899";

// Columns 1-14 of a cell: F14.3 of a value that fits, digit for digit as RnxFormatFixed writes it
// (half a unit added to the magnitude, then truncated), without its digit counting.
void WriteObsValue(char* pCell, double dValue)
{
    const bool bNegative = dValue < 0.0;
    const double dRounded = (bNegative ? -dValue : dValue) + 5e-4;
    // Signed conversions: the same numbers for a value that fits, without the unsigned ones' branches.
    const int64_t iInteger = static_cast<int64_t>(dRounded);
    const uint64_t uInteger = static_cast<uint64_t>(iInteger);
    uint32_t uFraction = static_cast<uint32_t>((dRounded - static_cast<double>(iInteger)) * 1000.0);
    if (uFraction > 999u)
        uFraction = 999u;
    char* pPos = pCell + kValueWidth;
    pPos[-1] = static_cast<char>('0' + uFraction % 10u);
    std::memcpy(pPos - 3, kDigitPairs + 2 * (uFraction / 10u), 2);
    pPos[-4] = '.';
    pPos -= 4;
    // The integer part (below 10^10) in 32-bit steps: a part of 10^8 or more is its last eight
    // digits, zeros included, and then its one or two leading ones.
    uint32_t uRest = static_cast<uint32_t>(uInteger % 100000000u);
    const uint32_t uHigh = static_cast<uint32_t>(uInteger / 100000000u);
    if (uHigh != 0) {
        for (int iPair = 0; iPair < 4; ++iPair) {
            pPos -= 2;
            std::memcpy(pPos, kDigitPairs + 2 * (uRest % 100u), 2);
            uRest /= 100u;
        }
        uRest = uHigh;
    }
    while (uRest >= 100u) {
        pPos -= 2;
        std::memcpy(pPos, kDigitPairs + 2 * (uRest % 100u), 2);
        uRest /= 100u;
    }
    if (uRest >= 10u) {
        pPos -= 2;
        std::memcpy(pPos, kDigitPairs + 2 * uRest, 2);
    } else {
        *--pPos = static_cast<char>('0' + uRest);
    }
    if (bNegative)
        *--pPos = '-';
}

// A loss-of-lock or signal strength indicator: one digit; values above 9 stay blank.
inline void WriteIndicator(char* pColumn, uint8_t uIndicator)
{
    if (uIndicator <= 9)
        *pColumn = static_cast<char>('0' + uIndicator);
}

// Whether the epoch's fields fit the columns of the epoch line.
bool EpochTimeFits(const RNX_DATETIME& roEpoch)
{
    return roEpoch.uYear <= 9999 && roEpoch.uMonth <= 99 && roEpoch.uDay <= 99 && roEpoch.uHour <= 99 &&
           roEpoch.uMinute <= 99 && roEpoch.dSeconds >= 0.0 && roEpoch.dSeconds + 0.5e-7 < 1000.0;
}

// "%15.12lf" of the offset; with fewer decimals when the value needs more than 15 columns, so that
// the field keeps its columns. Nothing is written for a value that does not fit even without decimals.
void WriteClockOffset(char* pField, double dOffset)
{
    char aText[64];
    for (int iDecimals = 12; iDecimals >= 0; --iDecimals) {
        const auto oResult = std::to_chars(aText, aText + sizeof(aText), dOffset, std::chars_format::fixed, iDecimals);
        if (oResult.ec != std::errc())
            return;
        const size_t uLength = static_cast<size_t>(oResult.ptr - aText);
        if (uLength <= kClockWidth) {
            std::memcpy(pField + kClockWidth - uLength, aText, uLength);
            return;
        }
    }
}

bool SameTypes(const std::vector<RNX_SYSOBSTYPES>& rvA, const std::vector<RNX_SYSOBSTYPES>& rvB)
{
    if (rvA.size() != rvB.size())
        return false;
    for (size_t u = 0; u < rvA.size(); ++u)
        if (rvA[u].uSystem != rvB[u].uSystem || rvA[u].vCodes != rvB[u].vCodes)
            return false;
    return true;
}

// The column of each code of the first type entry of each system (the entry the records follow).
void UpdateColumns(RNX_OBSRECORDINDEX& roIndex, const std::vector<RNX_SYSOBSTYPES>& rvObsTypes)
{
    if (!roIndex.vColumnOf.empty() && SameTypes(roIndex.vTypes, rvObsTypes))
        return;
    roIndex.vTypes = rvObsTypes;
    roIndex.ClearShifts();
    // An entry stands for the key of its satellite and column, which other types would change.
    roIndex.ClearEntries();
    roIndex.vColumnOf.assign(9 * RNX_OBSRECORDINDEX::kCodeSlots, RNX_OBSRECORDINDEX::kNoColumn);
    bool abSeen[9] = {};
    for (const RNX_SYSOBSTYPES& roTypes : rvObsTypes) {
        if (roTypes.uSystem >= 9 || abSeen[roTypes.uSystem])
            continue;
        abSeen[roTypes.uSystem] = true;
        uint16_t* const pColumnOf = roIndex.vColumnOf.data() + roTypes.uSystem * RNX_OBSRECORDINDEX::kCodeSlots;
        bool bUsable = roTypes.vCodes.size() < RNX_OBSRECORDINDEX::kNoColumn;
        for (size_t uColumn = 0; uColumn < roTypes.vCodes.size() && bUsable; ++uColumn) {
            const size_t uSlot = RNX_OBSRECORDINDEX::CodeSlot(roTypes.vCodes[uColumn]);
            if (uSlot == RNX_OBSRECORDINDEX::kCodeSlots)
                continue;   // never matched by a value in the table's range
            if (pColumnOf[uSlot] != RNX_OBSRECORDINDEX::kNoColumn)
                bUsable = false;   // declared twice: the values are searched
            else
                pColumnOf[uSlot] = static_cast<uint16_t>(uColumn);
        }
        roIndex.abColumns[roTypes.uSystem] = bUsable;
    }
    for (uint32_t uSystem = 0; uSystem < 9; ++uSystem)
        if (!abSeen[uSystem])
            roIndex.abColumns[uSystem] = false;
}

} // namespace obsrec
using namespace obsrec;
} // namespace

eRNX_ERROR CRnxKeywordWriter::FormatEpochTime(char*& rpCursor, const RNX_DATETIME& roEpoch) const
{
    char* const pLine = rpCursor;
    pLine[0] = '>';
    RnxWriteDigits(pLine + 6, roEpoch.uYear, 4, 1);
    RnxWriteDigits(pLine + 9, roEpoch.uMonth, 2, 2);
    RnxWriteDigits(pLine + 12, roEpoch.uDay, 2, 2);
    RnxWriteDigits(pLine + 15, roEpoch.uHour, 2, 2);
    RnxWriteDigits(pLine + 18, roEpoch.uMinute, 2, 2);
    char* pSeconds = pLine + 18;
    RnxFormatFixed(pSeconds, roEpoch.dSeconds, 11u, 7u);
    rpCursor = pLine + 29;
    return obsrec::EpochTimeFits(roEpoch) ? eRNX_S_OK : eRNX_W_DATA_INVALID;
}

eRNX_ERROR CRnxKeywordWriter::FormatObsEpochRecord(RNX_OBSRECORDCONTEXT& roContext, RNX_OBSEPOCH& roEpoch) const
{
    const char* pFlagText = RnxTableEntry(RnxEpochFlagTexts, roEpoch.uFlag);
    if (pFlagText == nullptr || !obsrec::EpochTimeFits(roEpoch.oEpoch) || roContext.pArea == nullptr ||
        roContext.pObsCounts == nullptr || roContext.pObsTypes == nullptr)
        return eRNX_W_DATA_INVALID;
    static const ScaleMap kNoScaleFactors;
    static const PhaseMap kNoPhaseShifts;
    std::vector<char>& rvArea = *roContext.pArea;
    CountMap& rmObsCounts = *roContext.pObsCounts;
    const std::vector<RNX_SYSOBSTYPES>& rvObsTypes = *roContext.pObsTypes;
    const ScaleMap& rmScaleFactors = roContext.pScaleFactors != nullptr ? *roContext.pScaleFactors : kNoScaleFactors;
    const PhaseMap& rmPhaseShifts = roContext.pPhaseShifts != nullptr ? *roContext.pPhaseShifts : kNoPhaseShifts;
    IRnxReaderFreqManager* const pFreqManager = roContext.pFreqManager;
    const uint8_t uRcvClockOffsAppl = roContext.uRcvClockOffsAppl;
    const uint8_t uPhaseShiftsApplied = roContext.uPhaseShiftsApplied;
    const bool bIndicatorsForAll = roContext.bIndicatorsForAll;

    // The first type entry of each system and where its columns start in the column caches.
    uint32_t auEntry[9];
    size_t auColumnBase[9];
    size_t uColumns = 0;
    for (uint32_t uSystem = 0; uSystem < 9; ++uSystem)
        auEntry[uSystem] = kNoEntry;
    for (size_t uEntry = 0; uEntry < rvObsTypes.size(); ++uEntry) {
        const uint32_t uSystem = rvObsTypes[uEntry].uSystem;
        if (uSystem < 9 && auEntry[uSystem] == kNoEntry) {
            auEntry[uSystem] = static_cast<uint32_t>(uEntry);
            auColumnBase[uSystem] = uColumns;
            uColumns += rvObsTypes[uEntry].vCodes.size();
        }
    }

    RNX_OBSRECORDINDEX* const pRecordIndex = roContext.pRecordIndex;
    if (pRecordIndex != nullptr) {
        obsrec::UpdateColumns(*pRecordIndex, rvObsTypes);
        if (pRecordIndex->uColumns != uColumns) {
            pRecordIndex->vpEntries.assign(256 * uColumns, nullptr);
            pRecordIndex->uColumns = uColumns;
        }
        if (pRecordIndex->vShiftKnown.size() != 256 * uColumns) {
            pRecordIndex->vShifts.assign(256 * uColumns, 0.0);
            pRecordIndex->vShiftKnown.assign(256 * uColumns, 0);
        }
    }

    // Size of the record: a satellite line holds at most one cell per declared code.
    // Satellites without a letter or without declared codes are left out.
    size_t uNeeded = kEpochLineReserve + 1;
    uint32_t uSatellitesWritten = 0;
    for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
        if (roSatellite.uSystem >= 9 || auEntry[roSatellite.uSystem] == kNoEntry)
            continue;
        const size_t uCodes = rvObsTypes[auEntry[roSatellite.uSystem]].vCodes.size();
        if (uCodes == 0)
            continue;
        uNeeded += 3 + kCellWidth * uCodes + 2;
        ++uSatellitesWritten;
    }
    if (uSatellitesWritten > kMaxSatellitesPerEpoch)
        return eRNX_W_DATA_INVALID;
    if (rvArea.size() < uNeeded)
        rvArea.resize(uNeeded);
    char* const pArea = rvArea.data();
    std::memset(pArea, ' ', uNeeded);

    char* pCursor = pArea;
    FormatEpochTime(pCursor, roEpoch.oEpoch);

    // Phase shifts are applied when the values and the written header disagree about them.
    const uint32_t uBits = roEpoch.uBits;
    // Shifts of 0 change nothing and are not looked up.
    const bool bPhaseMode = (uBits & eRNX_EPOCH_PHASE_SHIFTS) != 0 &&
                            ((uBits & eRNX_EPOCH_PHASE_NOT_CORRECTED) != 0) != (uPhaseShiftsApplied != 0) &&
                            !rmPhaseShifts.empty() &&
                            (pRecordIndex == nullptr || pRecordIndex->DoShiftsApply(rmPhaseShifts));
    const double dPhaseSign = uPhaseShiftsApplied != 0 ? 1.0 : -1.0;
    // Likewise the receiver clock offset; a non-finite offset counts as not given.
    const double dOffset = roEpoch.dRcvClockOffset;
    const bool bOffsetGiven = dOffset != 0.0 && std::isfinite(dOffset);
    double dClockSign = 0.0;
    if ((uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) != 0 && bOffsetGiven && pFreqManager != nullptr) {
        const bool bValuesCorrected = (uBits & eRNX_EPOCH_CLOCK_OFFSET_APPLIED) != 0;
        if (uRcvClockOffsAppl != 0 && !bValuesCorrected)
            dClockSign = -1.0;
        else if (uRcvClockOffsAppl == 0 && bValuesCorrected)
            dClockSign = 1.0;
    }
    const bool bScale = !rmScaleFactors.empty();

    // Only the columns in use are set up: this runs once per epoch.
    alignas(ColumnCache) unsigned char aCacheStorage[sizeof(ColumnCache) * kMaxCachedColumns];
    const size_t uCachedColumns = uColumns < kMaxCachedColumns ? uColumns : kMaxCachedColumns;
    for (size_t uColumn = 0; uColumn < uCachedColumns; ++uColumn)
        new (aCacheStorage + sizeof(ColumnCache) * uColumn) ColumnCache();
    ColumnCache* const pCaches =
        uCachedColumns > 0 ? std::launder(reinterpret_cast<ColumnCache*>(aCacheStorage)) : nullptr;

    char* pLine = pArea + kEpochLineReserve;
    uint32_t uLines = 0;
    for (RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
        if (roSatellite.uSystem >= 9 || auEntry[roSatellite.uSystem] == kNoEntry)
            continue;
        const std::vector<RNX_OBSCODE>& rvCodes = rvObsTypes[auEntry[roSatellite.uSystem]].vCodes;
        const size_t uCodes = rvCodes.size();
        if (uCodes == 0)
            continue;
        const size_t uColumnBase = auColumnBase[roSatellite.uSystem];
        const int32_t iSystem = static_cast<int32_t>(roSatellite.uSystem);

        pLine[0] = RnxSystemLetters[roSatellite.uSystem][0];
        RnxWriteDigits(pLine + 3, roSatellite.uSatellite % 100u, 2, 2);

        RNX_OBSKEY oKey;
        oKey.iSystem = iSystem;
        oKey.uSatellite = roSatellite.uSatellite;
        size_t uLastCells = 1;    // cells up to the highest one written; cell 0 at least
        size_t uNextColumn = 0;   // values mostly come in the order of the declared codes
        // Taken once per satellite: the record's bytes, stored between, could alias the index.
        std::pair<const RNX_OBSKEY, uint32_t>** const ppEntries =
            pRecordIndex != nullptr
                ? pRecordIndex->vpEntries.data() + size_t(roSatellite.uSatellite) * uColumns + uColumnBase
                : nullptr;
        const uint16_t* const pColumnOf =
            pRecordIndex != nullptr && pRecordIndex->abColumns[roSatellite.uSystem]
                ? pRecordIndex->vColumnOf.data() + roSatellite.uSystem * RNX_OBSRECORDINDEX::kCodeSlots
                : nullptr;
        for (RNX_OBSVALUE& roValue : roSatellite.vValues) {
            size_t uColumn = uNextColumn < uCodes ? uNextColumn : 0;
            const size_t uSlot = RNX_OBSRECORDINDEX::CodeSlot(roValue.oCode);
            if (pColumnOf != nullptr && uSlot < RNX_OBSRECORDINDEX::kCodeSlots) {
                // Each code is declared once for the system: its column is the one the search finds.
                if (pColumnOf[uSlot] == RNX_OBSRECORDINDEX::kNoColumn)
                    continue;
                uColumn = pColumnOf[uSlot];
            } else {
                size_t uTried = 0;
                while (uTried < uCodes && rvCodes[uColumn] != roValue.oCode) {
                    ++uTried;
                    uColumn = uColumn + 1 < uCodes ? uColumn + 1 : 0;
                }
                if (uTried == uCodes)
                    continue;
            }
            uNextColumn = uColumn + 1;
            // Only the lookups that miss the record index use the column's cache.
            auto fnCache = [&]() -> ColumnCache* {
                return uColumnBase + uColumn < uCachedColumns ? pCaches + uColumnBase + uColumn : nullptr;
            };
            oKey.oCode = roValue.oCode;

            const uint32_t uType = roValue.oCode.uType;
            if (bPhaseMode && uType == eRNX_OBSTYPE_L && pRecordIndex != nullptr) {
                const size_t uSlot = size_t(roSatellite.uSatellite) * uColumns + uColumnBase + uColumn;
                if (pRecordIndex->vShiftKnown[uSlot] == 0) {
                    const double* pShift = obsrec::FindPhaseShift(rmPhaseShifts, fnCache(), oKey);
                    // A shift of 0 changes nothing: the value is left as it is.
                    pRecordIndex->vShifts[uSlot] = pShift != nullptr && *pShift != 0.0 ? *pShift : std::nan("");
                    pRecordIndex->vShiftKnown[uSlot] = 1;
                }
                if (!std::isnan(pRecordIndex->vShifts[uSlot]))
                    roValue.dValue += dPhaseSign * pRecordIndex->vShifts[uSlot];
            } else if (bPhaseMode && uType == eRNX_OBSTYPE_L) {
                const double* pShift = obsrec::FindPhaseShift(rmPhaseShifts, fnCache(), oKey);
                if (pShift != nullptr && !std::isnan(*pShift) && *pShift != 0.0)
                    roValue.dValue += dPhaseSign * *pShift;
            }
            if (dClockSign != 0.0) {
                if (uType == eRNX_OBSTYPE_C) {
                    roValue.dValue += dClockSign * dOffset * kSpeedOfLight;
                } else if (uType == eRNX_OBSTYPE_L) {
                    double dFrequency = 0.0;
                    const int8_t iSlot = static_cast<int8_t>(roSatellite.uSatellite);
                    if (pFreqManager->GetFrequency(oKey, iSlot, dFrequency, uVersionCode) == eRNX_S_OK)
                        roValue.dValue += dClockSign * dOffset * dFrequency;
                }
            }
            if (bScale)
                roValue.dValue *= obsrec::FindScaleFactor(rmScaleFactors, fnCache(), iSystem, roValue.oCode);

            // Kept apart from the record's bytes, which could alias it, so that its magnitude is
            // rounded once for the test and the digits.
            const double dValue = roValue.dValue;
            if (!RnxFitsObsCell(dValue))
                continue;
            char* const pCell = pLine + 3 + kCellWidth * uColumn;
            // A code given twice: the later value replaces the earlier one, which stays counted once.
            // (The last value column holds a digit once a cell is written.)
            const bool bCellUsed = pCell[kValueWidth - 1] != ' ';
            if (bCellUsed)
                std::memset(pCell, ' ', kCellWidth);
            obsrec::WriteObsValue(pCell, dValue);
            if (uType == eRNX_OBSTYPE_L || bIndicatorsForAll) {
                obsrec::WriteIndicator(pCell + 14, roValue.uLLI);
                obsrec::WriteIndicator(pCell + 15, roValue.uSSI);
            }
            if (!bCellUsed && ppEntries != nullptr) {
                auto*& rpEntry = ppEntries[uColumn];
                if (rpEntry == nullptr)
                    rpEntry = &*rmObsCounts.emplace(oKey, 0u).first;
                ++rpEntry->second;
            } else if (!bCellUsed) {
                obsrec::CountObservation(rmObsCounts, fnCache(), oKey);
            }
            if (uColumn + 1 > uLastCells)
                uLastCells = uColumn + 1;
        }
        char* pEnd = pLine + 3 + kCellWidth * uLastCells;
        pEnd[0] = '\r';
        pEnd[1] = '\n';
        pLine = pEnd + 2;
        ++uLines;
    }

    // Epoch line, now that the number of satellites is known.
    pArea[31] = pFlagText[0];
    RnxWriteDigits(pArea + 35, uSatellitesWritten, 3, 1);
    size_t uEpochLength = 35;
    if (bOffsetGiven) {
        obsrec::WriteClockOffset(pArea + kClockColumn, dOffset);
        uEpochLength = kClockColumn + kClockWidth;
    }
    pArea[uEpochLength] = '\r';
    pArea[uEpochLength + 1] = '\n';
    uEpochLength += 2;
    ++uLines;

    const size_t uBegin = kEpochLineReserve - uEpochLength;
    std::memmove(pArea + uBegin, pArea, uEpochLength);
    *pLine = '\0';
    roContext.uRecordBegin = uBegin;
    roContext.uRecordEnd = static_cast<size_t>(pLine - pArea);
    roContext.uLineCount += uLines;
    return eRNX_S_OK;
}
