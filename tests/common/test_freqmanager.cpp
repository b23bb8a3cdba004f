#include "RnxFreqManager.h"
#include "record_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Looks up one frequency and expects success in each case, including those without a carrier. The
// start value of -1.0 tells an output that was never written from a genuine 0.0.
double Frequency(CRnxFreqManager& roManager, const RNX_OBSKEY& roSignal, int8_t iSlot = 1,
                 uint32_t uVersion = eRNX_VERSION_304)
{
    double dFrequency = -1.0;
    EXPECT_EQ(roManager.GetFrequency(roSignal, iSlot, dFrequency, uVersion), eRNX_S_OK);
    return dFrequency;
}

} // namespace

// Before a GLONASS SLOT / FRQ # has given a slot its number, no slot has an FDMA carrier (0 Hz, an
// infinite wavelength); the CDMA band of GLONASS and every other system have theirs.
TEST(FreqManager, NoGlonassSlotHasACarrierBeforeItsNumberIsGiven)
{
    CRnxFreqManager oManager;
    for (int8_t iSlot = 1; iSlot <= 24; ++iSlot) {
        for (uint32_t uBand : {eRNX_BAND_1, eRNX_BAND_2}) {
            const RNX_OBSKEY oSignal = MakeKey(eRNX_SYS_GLONASS, 0, MakeCode(eRNX_OBSTYPE_L, uBand, eRNX_ATTR_C));
            EXPECT_EQ(Frequency(oManager, oSignal, iSlot), 0.0) << int(iSlot) << " " << uBand;
            double dWavelength = 0.0;
            EXPECT_EQ(oManager.GetWavelength(oSignal, iSlot, dWavelength, eRNX_VERSION_304), eRNX_S_OK);
            EXPECT_EQ(dWavelength, std::numeric_limits<double>::infinity());
        }
        EXPECT_EQ(Frequency(oManager, MakeKey(eRNX_SYS_GLONASS, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_3, eRNX_ATTR_X)),
                            iSlot),
                  1202.025e6);
    }
    EXPECT_EQ(Frequency(oManager, MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_C))),
              1575.42e6);
}

TEST(FreqManager, NominalTable)
{
    // Two groups are left out because they have no fixed value: GLONASS bands 1 and 2 need a slot
    // number, and BeiDou band 1 needs the version. The last rows use system and band values
    // outside the known ones, which must give 0.0 as well.
    struct Case {
        uint32_t uSystem;
        uint32_t uBand;
        double dHz;
    } aCases[] = {
        {eRNX_SYS_GPS, eRNX_BAND_1, 1575.42e6},     {eRNX_SYS_GPS, eRNX_BAND_2, 1227.60e6},
        {eRNX_SYS_GPS, eRNX_BAND_5, 1176.45e6},     {eRNX_SYS_GPS, eRNX_BAND_6, 0.0},
        {eRNX_SYS_SBAS, eRNX_BAND_1, 1575.42e6},    {eRNX_SYS_SBAS, eRNX_BAND_2, 1227.60e6},
        {eRNX_SYS_SBAS, eRNX_BAND_5, 1176.45e6},
        {eRNX_SYS_GLONASS, eRNX_BAND_3, 1202.025e6}, {eRNX_SYS_GLONASS, eRNX_BAND_4, 1600.995e6},
        {eRNX_SYS_GLONASS, eRNX_BAND_6, 1248.06e6}, {eRNX_SYS_GLONASS, eRNX_BAND_5, 0.0},
        {eRNX_SYS_GALILEO, eRNX_BAND_1, 1575.42e6}, {eRNX_SYS_GALILEO, eRNX_BAND_5, 1176.45e6},
        {eRNX_SYS_GALILEO, eRNX_BAND_6, 1278.75e6}, {eRNX_SYS_GALILEO, eRNX_BAND_7, 1207.14e6},
        {eRNX_SYS_GALILEO, eRNX_BAND_8, 1191.795e6}, {eRNX_SYS_GALILEO, eRNX_BAND_2, 0.0},
        {eRNX_SYS_BEIDOU, eRNX_BAND_2, 1561.098e6}, {eRNX_SYS_BEIDOU, eRNX_BAND_5, 1176.45e6},
        {eRNX_SYS_BEIDOU, eRNX_BAND_6, 1268.52e6},  {eRNX_SYS_BEIDOU, eRNX_BAND_7, 1207.14e6},
        {eRNX_SYS_BEIDOU, eRNX_BAND_8, 1191.795e6}, {eRNX_SYS_BEIDOU, eRNX_BAND_9, 0.0},
        {eRNX_SYS_QZSS, eRNX_BAND_1, 1575.42e6},    {eRNX_SYS_QZSS, eRNX_BAND_2, 1227.60e6},
        {eRNX_SYS_QZSS, eRNX_BAND_5, 1176.45e6},    {eRNX_SYS_QZSS, eRNX_BAND_6, 1278.75e6},
        {eRNX_SYS_QZSS, eRNX_BAND_7, 0.0},
        {eRNX_SYS_IRNSS, eRNX_BAND_5, 1176.45e6},   {eRNX_SYS_IRNSS, eRNX_BAND_9, 2492.028e6},
        {eRNX_SYS_IRNSS, eRNX_BAND_1, 0.0},
        {eRNX_SYS_NONE, eRNX_BAND_1, 0.0},          {eRNX_SYS_MIXED, eRNX_BAND_1, 0.0},
        {99, eRNX_BAND_1, 0.0},                     {eRNX_SYS_GPS, eRNX_BAND_NONE, 0.0},
        {eRNX_SYS_GPS, 1000, 0.0},
    };
    CRnxFreqManager oManager;
    for (const Case& c : aCases)
        EXPECT_EQ(Frequency(oManager, MakeKey(c.uSystem, 0, MakeCode(eRNX_OBSTYPE_L, c.uBand, eRNX_ATTR_C))), c.dHz)
            << c.uSystem << " " << c.uBand;
}

TEST(FreqManager, GlonassFrequencyNumbers)
{
    CRnxFreqManager oManager;
    // The array index is the slot minus one. Band 1 is 1602 MHz plus 0.5625 MHz per number, so -7
    // gives 1602 - 3.9375 = 1598.0625; band 2 is 1246 MHz plus 0.4375 per number, so 6 gives 1246
    // + 2.625 = 1248.625. uFilled is not touched here, and the numbers take effect regardless.
    oManager.aiGloFrequencyNumbers[0] = -7;    // slot 1
    oManager.aiGloFrequencyNumbers[1] = 6;     // slot 2
    oManager.aiGloFrequencyNumbers[23] = 0;    // slot 24
    struct Case {
        int8_t iSlot;
        uint32_t uBand;
        double dHz;
    } aCases[] = {
        {1, eRNX_BAND_1, 1598.0625e6},
        {2, eRNX_BAND_1, 1605.375e6},
        {1, eRNX_BAND_2, 1242.9375e6},
        {2, eRNX_BAND_2, 1248.625e6},
        {24, eRNX_BAND_1, 1602.0e6},
        {24, eRNX_BAND_2, 1246.0e6},
        {3, eRNX_BAND_1, 0.0},                    // slot without a number
        {3, eRNX_BAND_2, 0.0},
        {3, eRNX_BAND_3, 1202.025e6},              // not slot-dependent
        {0, eRNX_BAND_1, 0.0},                     // outside 1-24
        {25, eRNX_BAND_1, 0.0},
        {-1, eRNX_BAND_2, 0.0},
        {std::numeric_limits<int8_t>::min(), eRNX_BAND_1, 0.0},
        {std::numeric_limits<int8_t>::max(), eRNX_BAND_1, 0.0},
        {0, eRNX_BAND_4, 1600.995e6},
    };
    // The slots include both ends of int8_t: a range check has to come before the index is used,
    // as -128 and 127 lie far outside the 24 slots.
    for (const Case& c : aCases)
        EXPECT_EQ(Frequency(oManager, MakeKey(eRNX_SYS_GLONASS, 0, MakeCode(eRNX_OBSTYPE_C, c.uBand, eRNX_ATTR_C)), c.iSlot),
                  c.dHz)
            << int(c.iSlot) << " " << c.uBand;
}

TEST(FreqManager, ChannelNumbersHaveNoCarrier)
{
    CRnxFreqManager oManager;
    // Slot 1 gets a number so that GLONASS bands 1 and 2 would have a carrier for another
    // observation type. The 0.0 expected below thus comes from the type, not from a missing
    // number.
    oManager.aiGloFrequencyNumbers[0] = 1;
    for (uint32_t uSystem : {eRNX_SYS_GPS, eRNX_SYS_GLONASS, eRNX_SYS_GALILEO, eRNX_SYS_BEIDOU, eRNX_SYS_QZSS,
                             eRNX_SYS_IRNSS, eRNX_SYS_SBAS})
        for (uint32_t uBand = eRNX_BAND_0; uBand <= eRNX_BAND_9; ++uBand)
            EXPECT_EQ(Frequency(oManager, MakeKey(uSystem, 0, MakeCode(eRNX_OBSTYPE_X, uBand, eRNX_ATTR_NONE))), 0.0)
                << uSystem << " " << uBand;
}

// The version picks between two carriers for the same signal. As a signed value 0xFFFFFFFF is -1
// and falls on the lower side, with 303 and NONE; an unsigned comparison would make it the largest
// version and return 1575.42 MHz.
TEST(FreqManager, BeidouBandOneByVersion)
{
    CRnxFreqManager oManager;
    const RNX_OBSKEY oC1P = MakeKey(eRNX_SYS_BEIDOU, 0, MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_P));
    EXPECT_EQ(Frequency(oManager, oC1P, 0, eRNX_VERSION_304), 1575.42e6);
    EXPECT_EQ(Frequency(oManager, oC1P, 0, 12), 1575.42e6);
    EXPECT_EQ(Frequency(oManager, oC1P, 0, eRNX_VERSION_303), 1561.098e6);
    EXPECT_EQ(Frequency(oManager, oC1P, 0, eRNX_VERSION_NONE), 1561.098e6);
    EXPECT_EQ(Frequency(oManager, oC1P, 0, 0xFFFFFFFFu), 1561.098e6);   // compared as signed: -1
}

// The wavelength is the speed of light divided by the frequency, about 0.2442 m for 1227.6 MHz.
// Where the frequency is 0.0 the result is positive infinity with a success code, so callers have
// to expect it. The exact comparison holds for a single division; multiplying by a reciprocal
// could round differently.
TEST(FreqManager, Wavelength)
{
    CRnxFreqManager oManager;
    const double dInf = std::numeric_limits<double>::infinity();
    struct Case {
        RNX_OBSKEY oSignal;
        double dMetres;
    } aCases[] = {
        {MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_2, eRNX_ATTR_W)), 299792458.0 / 1227.6e6},
        {MakeKey(eRNX_SYS_GALILEO, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_5, eRNX_ATTR_Q)), 299792458.0 / 1176.45e6},
        {MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_X, eRNX_BAND_1, eRNX_ATTR_NONE)), dInf},   // channel number "X1"
        {MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C)), 299792458.0 / 1575.42e6},
        {MakeKey(eRNX_SYS_NONE, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_C)), dInf},
        {MakeKey(eRNX_SYS_GLONASS, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_C)), dInf},   // slot 1 has no number
        {MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_X, eRNX_BAND_NONE, eRNX_ATTR_NONE)), dInf},
    };
    for (const Case& c : aCases) {
        double dWavelength = -1.0;
        EXPECT_EQ(oManager.GetWavelength(c.oSignal, 1, dWavelength, eRNX_VERSION_304), eRNX_S_OK);
        EXPECT_EQ(dWavelength, c.dMetres);
    }
}

TEST(FreqManager, UsableThroughTheInterface)
{
    CRnxFreqManager oManager;
    // Index 4 is slot 5, whose number 1 gives 1602 + 0.5625 = 1602.5625 MHz. The number is set on
    // the concrete object and must be seen through the interface reference.
    oManager.aiGloFrequencyNumbers[4] = 1;
    IRnxReaderFreqManager& rManager = oManager;
    double dFrequency = 0.0;
    EXPECT_EQ(rManager.GetFrequency(MakeKey(eRNX_SYS_GLONASS, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_P)), 5,
                                    dFrequency, eRNX_VERSION_302),
              eRNX_S_OK);
    EXPECT_EQ(dFrequency, 1602.5625e6);
}
