#ifndef KVORINEX_EXAMPLES_METAUX_COPIER_H
#define KVORINEX_EXAMPLES_METAUX_COPIER_H

// Copies a meteorological or auxiliary-data file from the reader to the writer: every header item and
// record goes to the matching operation of the writer input of the file type. Refusals are kept in
// the tally.

#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "copy_tally.h"

// The reader output of the file type handing each item to its writer input.
template <class TOutput, class TInput>
class CMetAuxCopier : public TOutput, public CCopyTally {
public:
    explicit CMetAuxCopier(TInput& roWriter) : oWriter(roWriter) {}
    virtual ~CMetAuxCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return TakeItem("SetRinexVersionType", oWriter.SetRinexVersionType(r), "RINEX VERSION / TYPE");
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        return TakeItem("SetPgmRunByDate", oWriter.SetPgmRunByDate(r), "PGM / RUN BY / DATE");
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        return TakeItem("AddComment", oWriter.AddComment(r), "COMMENT");
    }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override
    {
        return TakeItem("SetMarkerName", oWriter.SetMarkerName(r), "MARKER NAME");
    }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override
    {
        return TakeItem("SetMarkerNumber", oWriter.SetMarkerNumber(r), "MARKER NUMBER");
    }
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override
    {
        return TakeItem("SetObsTypes", oWriter.SetObsTypes(r), "# / TYPES OF OBSERV");
    }
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override
    {
        return TakeItem("SetSensor", oWriter.SetSensor(r), "SENSOR MOD/TYPE/ACC");
    }
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override
    {
        return TakeItem("SetSensorPosition", oWriter.SetSensorPosition(r), "SENSOR POS XYZ/H");
    }
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override
    {
        ++uRecords;
        return Take("WriteRecord", oWriter.WriteRecord(r),
                    [&r] { return "record at " + rnxexample::EpochText(r.oEpoch); });
    }
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    TInput& oWriter;
};

class CMetCopier final : public CMetAuxCopier<IRnxReaderOutputMet, IRnxWriterInputMet> {
public:
    using CMetAuxCopier::CMetAuxCopier;
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

class CAuxCopier final : public CMetAuxCopier<IRnxReaderOutputAux, IRnxWriterInputAux> {
public:
    using CMetAuxCopier::CMetAuxCopier;
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

#endif
