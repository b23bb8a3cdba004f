// IONOSPHERIC CORR and TIME SYSTEM CORR lines of navigation headers.

#include <algorithm>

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
    std::vector<RNX_IONOCORR> vSorted(rvCorrections);
    // The sort works on a copy and keeps the given order of entries that compare equal. This
    // matters for the removal below, which keeps the earliest entry of a type.
    std::stable_sort(vSorted.begin(), vSorted.end());
    // Up to 3.02 a line carries no time mark or satellite, so two lines of one type could not be
    // told apart by them.
    if (uVersionCode <= eRNX_VERSION_302)
        RnxRemoveDuplicateIonoCorrTypes(vSorted);
    std::string sText;
    for (const RNX_IONOCORR& roCorrection : vSorted) {
        std::string sLine;
        WriteIonosphericCorr(sLine, roCorrection);
        sText += sLine;
    }
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteIonosphericCorr(std::string& rsOut, const RNX_IONOCORR& roCorrection) const
{
    const std::vector<double>& rvValues = roCorrection.vCoefficients;
    const bool bTimeMarks = uVersionCode >= eRNX_VERSION_303;
    std::string sLine;
    AppendText(sLine, TextOrBlank(RnxIonoCorrTypeTexts, roCorrection.uType), 4);
    sLine += ' ';
    for (size_t u = 0; u < 4; ++u) {
        // The fourth value of a Galileo correction is left out from 3.03 on. With three
        // coefficients, the fourth field is 0 in version 3.02 and blank in 3.03. A coefficient
        // missing among the first three is blank in either layout.
        if (u < rvValues.size() && (u < 3 || !bTimeMarks || roCorrection.uType != eRNX_IONO_GAL))
            AppendExponent(sLine, rvValues[u], 12, 4);
        else if (u == 3 && !bTimeMarks)
            AppendExponent(sLine, 0.0, 12, 4);   // the four-value layout of the older versions
        else
            sLine.append(12, ' ');
    }
    if (bTimeMarks) {
        sLine += ' ';
        const RNX_WEEKTIME& roTime = roCorrection.transmissionTime;
        // The time mark is the hour of the day as a letter from A to X. Whole days are removed
        // first: 100000 seconds leave 13600, which is hour 3 and gives D.
        if (roTime.IsValid())
            sLine += static_cast<char>('A' + ((roTime.uMilliseconds / 1000u) % 86400u) / 3600u);
        else
            sLine += ' ';
        sLine += ' ';
        // Only the last two digits of the satellite number are written, so 112 becomes 12. An
        // unknown satellite keeps its two columns blank.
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
    std::string sText;
    for (const RNX_TIMESYSCORR& roCorrection : rvCorrections) {
        std::string sLine;
        WriteTimeSystemCorr(sLine, roCorrection);
        sText += sLine;
    }
    // An empty list leaves rsOut empty, because the swap replaces its former contents.
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteTimeSystemCorr(std::string& rsOut, const RNX_TIMESYSCORR& roCorrection) const
{
    std::string sLine;
    AppendText(sLine, TextOrBlank(RnxTimeSysCorrTypeTexts, roCorrection.uType), 4);
    sLine += ' ';
    AppendExponent(sLine, roCorrection.dA0, 17, 10);
    AppendExponent(sLine, roCorrection.dA1, 16, 9);
    AppendUnsigned(sLine, roCorrection.uRefTime, 7);
    AppendUnsigned(sLine, roCorrection.uRefWeek, 5);
    // Both branches fill ten columns, so the label position does not depend on the SBAS data: one
    // blank, five for the source, one blank, two for the UTC identifier and one blank.
    if (roCorrection.uSbasProvider != 0 || roCorrection.uSbasSatellite != 0) {
        sLine += ' ';
        if (roCorrection.uSbasProvider != 0) {
            // A provider outside the table is written blank.
            AppendText(sLine, TextOrBlank(RnxSbasProviderTexts, roCorrection.uSbasProvider), 5);
        } else {
            // Used only when no provider is set. The letter, two digits and two blanks match the
            // five columns of a provider name, so satellite 20 gives "S20" and two blanks.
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
