#ifndef KVORINEX_RNXREADERNAV_H
#define KVORINEX_RNXREADERNAV_H

#include <cstdint>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxNavRecords.h"
#include "RnxReaderOf.h"

// Reads one RINEX navigation file (3.00-3.04, one system or mixed; Galileo 2.12) into the host's
// IRnxReaderOutputNav: every header item and every GPS, GLONASS, Galileo, BeiDou, QZSS and NavIC/IRNSS
// message. With eRNX_RO_DOM the whole file is also collected and delivered once at the end. The time
// window does not apply: every message read is delivered.
class CRnxReaderNav : public CRnxReaderOf<IRnxReaderOutputNav, RNX_NAVFILE> {
public:
    CRnxReaderNav();
    ~CRnxReaderNav() override;

    CRnxReaderNav(const CRnxReaderNav&) = delete;
    CRnxReaderNav& operator=(const CRnxReaderNav&) = delete;

protected:
    void Finish(uint32_t& ruStatus) override;
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                              RNX_ERRORINFO& roInfo, uint32_t& ruStatus) override;
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override;

    // ---- header labels of navigation files (RnxReaderNav.cpp) ----
    eRNX_ERROR ReadLeapSeconds(const LabelLine& roLine);
    eRNX_ERROR ReadIonoCorr(const LabelLine& roLine);
    eRNX_ERROR ReadTimeSysCorr(const LabelLine& roLine);
    eRNX_ERROR ReadDataLine(const LabelLine& roLine);   // label 41: ReadNavRecord

    // ---- messages (RnxReaderNavData.cpp) ----
    eRNX_ERROR ReadNavRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                             CRnxLineReader* pLineReader);
    eRNX_ERROR ReadGpsRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                             CRnxLineReader* pLineReader);
    eRNX_ERROR ReadGlonassRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                 CRnxLineReader* pLineReader);
    eRNX_ERROR ReadGalileoRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                 CRnxLineReader* pLineReader);
    eRNX_ERROR ReadBeidouRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                CRnxLineReader* pLineReader);
    eRNX_ERROR ReadQzssRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                              CRnxLineReader* pLineReader);
    eRNX_ERROR ReadIrnssRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                               CRnxLineReader* pLineReader);

private:
    // A message: kept in the file's lists while collecting, and delivered.
    template <class TRecord>
    void KeepAndDeliver(std::vector<TRecord>& rvList, uint32_t& ruStatus,
                        eRNX_READSTATUS (IRnxReaderOutputNav::*pfnCall)(const TRecord&), const TRecord& roRecord)
    {
        if (IsCollecting())
            rvList.push_back(roRecord);
        Deliver(ruStatus, pfnCall, roRecord);
    }

    // ---- messages (RnxReaderNavData.cpp) ----
    // Reads the first line and the orbit lines of a message of the system into vValues; false when the
    // message is not to be delivered (eRNX_E_FILE_READ_ERROR or a refused first line in reResult).
    bool ReadMessageLines(const std::string& rsLine, uint32_t uSystem, RNX_ERRORINFO& roInfo,
                          CRnxLineReader* pLineReader, eRNX_ERROR& reResult);
    // Value i of the message (0.0 when the message ended before it).
    double Value(size_t uIndex) const { return uIndex < vValues.size() ? vValues[uIndex] : 0.0; }
    // An integer field from value i: a blank gives 0; a value that the field cannot hold gives 0 and
    // eRNX_W_DATA_INVALID reported for its line.
    template <class T>
    T IntegerValue(size_t uIndex, RNX_ERRORINFO& roInfo);
    float FloatValue(size_t uIndex) const;
    uint8_t GpsFitInterval(size_t uIndex);
    uint8_t QzssFitInterval(size_t uIndex);
    template <class TRecord>
    void FillHead(TRecord& roRecord) const;
    template <class TRecord>
    void FillKeplerian(TRecord& roRecord) const;

private:
    // Fields, in this order after the base (output and file record: CRnxReaderOf).
    // The message being read, reused from message to message.
    uint32_t uMessageSystem = 0;
    uint8_t uMessageSatellite = 0;
    RNX_DATETIME oMessageToc;
    std::vector<double> vValues;
    uint32_t auOrbitLineNumbers[8] = {};   // line number of each orbit line, for the reports
};

#endif
