// IONOSPHERIC CORR and TIME SYSTEM CORR lines of navigation headers.

#include <algorithm>
#include <cmath>

#include "RnxKeywordWriter.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"

namespace {

// Entry of a keyword table; blank for a code outside it.
template <size_t N>
const char* TextOrBlank(const char* const (&aTable)[N], uint32_t uCode)
{
    const char* pText = RnxTableEntry(aTable, uCode);
    return pText != nullptr ? pText : "";
}

// A value whose text rounds up past the largest double reads back infinite.
bool ReadsInfinite(const std::string& rsText)
{
    double dRead = 0.0;
    return RnxParseNumberStrict(rsText.data(), rsText.size(), dRead) && std::isinf(dRead);
}

void AppendExponent(std::string& rsOut, double dValue, uint8_t uWidth, uint8_t uPrecision)
{
    rsOut += RnxFormatExponentD(dValue, uWidth, uPrecision);
}

} // namespace

void RnxRemoveDuplicateIonoCorrTypes(std::vector<RNX_IONOCORR>& rvCorrections)
{
    if (rvCorrections.size() < 2)
        return;
    // The first correction of each type is kept. After an erase the index stays, because the next
    // element has moved into that place: types 1, 2, 1, 3 lose the third entry, then 3 is checked
    // at the same index, leaving 1, 2, 3.
    size_t u = 1;
    while (u < rvCorrections.size()) {
        const uint32_t uType = rvCorrections[u].uType;
        const bool bEarlier = std::any_of(rvCorrections.begin(), rvCorrections.begin() + static_cast<long>(u),
                                          [uType](const RNX_IONOCORR& roOther) { return roOther.uType == uType; });
        if (bEarlier)
            rvCorrections.erase(rvCorrections.begin() + static_cast<long>(u));
        else
            ++u;
    }
}

eRNX_ERROR CRnxKeywordWriter::WriteIonosphericCorrs(std::string& rsOut,
                                                    const std::vector<RNX_IONOCORR>& rvCorrections) const
{
    // What this version cannot carry is left out (and makes the result eRNX_W_DATA_INVALID) before
    // the older versions keep one line per type.
    eRNX_ERROR eResult = eRNX_S_OK;
    std::vector<RNX_IONOCORR> vSorted;
    std::string sLine;
    for (const RNX_IONOCORR& roCorrection : rvCorrections) {
        if (WriteIonosphericCorr(sLine, roCorrection) == eRNX_S_OK)
            vSorted.push_back(roCorrection);
        else
            eResult = eRNX_W_DATA_INVALID;
    }
    std::stable_sort(vSorted.begin(), vSorted.end());
    if (uVersionCode <= eRNX_VERSION_302)
        RnxRemoveDuplicateIonoCorrTypes(vSorted);
    std::string sText;
    for (const RNX_IONOCORR& roCorrection : vSorted) {
        WriteIonosphericCorr(sLine, roCorrection);
        sText += sLine;
    }
    rsOut.swap(sText);
    return eResult;
}

eRNX_ERROR CRnxKeywordWriter::WriteIonosphericCorr(std::string& rsOut, const RNX_IONOCORR& roCorrection) const
{
    const std::vector<double>& rvValues = roCorrection.vCoefficients;
    const bool bTimeMarks = uVersionCode >= eRNX_VERSION_303;
    const bool bGalileo = roCorrection.uType == eRNX_IONO_GAL;
    // What the reader takes back: four coefficients, the Galileo line three (a fourth only as 0.0,
    // which the reader drops); every one a number that fits its twelve columns.
    if (RnxTableEntry(RnxIonoCorrTypeTexts, roCorrection.uType) == nullptr || roCorrection.uType == 0)
        return eRNX_W_DATA_INVALID;
    if (bGalileo ? !(rvValues.size() == 3 || (rvValues.size() == 4 && rvValues[3] == 0.0)) : rvValues.size() != 4)
        return eRNX_W_DATA_INVALID;
    for (double dValue : rvValues) {
        const std::string sText = std::isfinite(dValue) ? RnxFormatExponentD(dValue, 12, 4) : std::string();
        if (sText.empty() || sText.size() > 12 || ReadsInfinite(sText))
            return eRNX_W_DATA_INVALID;
    }
    if (roCorrection.uTransmittingSatId != RNX_IONOCORR::UnknownSatId && roCorrection.uTransmittingSatId > 99)
        return eRNX_W_DATA_INVALID;
    // Up to 3.02 the line has no time mark and no satellite: a record with them would lose them.
    if (!bTimeMarks &&
        (roCorrection.transmissionTime.IsValid() || roCorrection.uTransmittingSatId != RNX_IONOCORR::UnknownSatId))
        return eRNX_W_DATA_INVALID;
    // From 3.03 on the reader takes a BeiDou line only with its time mark and satellite.
    const bool bBeidou = roCorrection.uType == eRNX_IONO_BDSA || roCorrection.uType == eRNX_IONO_BDSB;
    if (bTimeMarks && bBeidou &&
        (!roCorrection.transmissionTime.IsValid() || roCorrection.uTransmittingSatId == RNX_IONOCORR::UnknownSatId))
        return eRNX_W_DATA_INVALID;

    std::string sLine;
    AppendText(sLine, TextOrBlank(RnxIonoCorrTypeTexts, roCorrection.uType), 4);
    sLine += ' ';
    for (size_t u = 0; u < 4; ++u) {
        if (u < rvValues.size() && (u < 3 || !bTimeMarks || !bGalileo))
            AppendExponent(sLine, rvValues[u], 12, 4);
        else if (u == 3 && !bTimeMarks)
            AppendExponent(sLine, 0.0, 12, 4);   // the four-value layout of the older versions
        else
            sLine.append(12, ' ');
    }
    if (bTimeMarks) {
        sLine += ' ';
        const RNX_WEEKTIME& roTime = roCorrection.transmissionTime;
        if (roTime.IsValid())
            sLine += static_cast<char>('A' + ((roTime.uMilliseconds / 1000u) % 86400u) / 3600u);
        else
            sLine += ' ';
        sLine += ' ';
        if (roCorrection.uTransmittingSatId != RNX_IONOCORR::UnknownSatId)
            AppendUnsigned(sLine, roCorrection.uTransmittingSatId % 100u, 2, '0');
        else
            sLine.append(2, ' ');
    }
    AppendLabel(sLine, eLABEL_IONOSPHERIC_CORR);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteTimeSystemCorrs(std::string& rsOut,
                                                   const std::vector<RNX_TIMESYSCORR>& rvCorrections) const
{
    eRNX_ERROR eResult = eRNX_S_OK;
    std::string sText;
    for (const RNX_TIMESYSCORR& roCorrection : rvCorrections) {
        std::string sLine;
        if (WriteTimeSystemCorr(sLine, roCorrection) == eRNX_S_OK)
            sText += sLine;
        else
            eResult = eRNX_W_DATA_INVALID;
    }
    rsOut.swap(sText);
    return eResult;
}

eRNX_ERROR CRnxKeywordWriter::WriteTimeSystemCorr(std::string& rsOut, const RNX_TIMESYSCORR& roCorrection) const
{
    if (RnxTableEntry(RnxTimeSysCorrTypeTexts, roCorrection.uType) == nullptr || roCorrection.uType == 0)
        return eRNX_W_DATA_INVALID;
    // A blank a0 or a1 reads back as 0.0, and a field wider than its columns moves the later ones.
    const std::string sA0 = RnxFormatExponentD(roCorrection.dA0, 17, 10);
    const std::string sA1 = RnxFormatExponentD(roCorrection.dA1, 16, 9);
    if (!std::isfinite(roCorrection.dA0) || !std::isfinite(roCorrection.dA1) || sA0.size() > 17 || sA1.size() > 16 ||
        ReadsInfinite(sA0) || ReadsInfinite(sA1))
        return eRNX_W_DATA_INVALID;
    if (roCorrection.uRefTime > 9999999)
        return eRNX_W_DATA_INVALID;
    // The source and UTC identifier columns are read for SBUT alone, and there they must name a
    // provider of the table or a satellite, and an identifier of two columns.
    if (roCorrection.uType == eRNX_TSC_SBUT) {
        const bool bProvider = roCorrection.uSbasProvider != 0;
        if (bProvider ? RnxTableEntry(RnxSbasProviderTexts, roCorrection.uSbasProvider) == nullptr ||
                            roCorrection.uSbasSatellite != 0
                      : (roCorrection.uSbasSatellite == 0 || roCorrection.uSbasSatellite > 99))
            return eRNX_W_DATA_INVALID;
        if (roCorrection.iUtcId < -9 || roCorrection.iUtcId > 99)
            return eRNX_W_DATA_INVALID;
    } else if (roCorrection.uSbasProvider != 0 || roCorrection.uSbasSatellite != 0 || roCorrection.iUtcId != 0) {
        return eRNX_W_DATA_INVALID;
    }

    std::string sLine;
    AppendText(sLine, TextOrBlank(RnxTimeSysCorrTypeTexts, roCorrection.uType), 4);
    sLine += ' ';
    sLine += sA0;
    sLine += sA1;
    AppendUnsigned(sLine, roCorrection.uRefTime, 7);
    AppendUnsigned(sLine, roCorrection.uRefWeek, 5);
    if (roCorrection.uSbasProvider != 0 || roCorrection.uSbasSatellite != 0) {
        sLine += ' ';
        if (roCorrection.uSbasProvider != 0) {
            AppendText(sLine, TextOrBlank(RnxSbasProviderTexts, roCorrection.uSbasProvider), 5);
        } else {
            sLine += 'S';
            AppendUnsigned(sLine, roCorrection.uSbasSatellite, 2, '0');
            sLine.append(2, ' ');
        }
        sLine += ' ';
        AppendSigned(sLine, roCorrection.iUtcId, 2);
        sLine += ' ';
    } else {
        sLine.append(10, ' ');
    }
    AppendLabel(sLine, eLABEL_TIME_SYSTEM_CORR);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}
