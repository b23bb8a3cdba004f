// The real-valued fields of each navigation message, for the driver that fills them all.
#ifndef KVORINEX_FUZZ_NAV_FIELDS_H
#define KVORINEX_FUZZ_NAV_FIELDS_H

#include "RnxNavRecords.h"

// Lets one callable visit every listed double of a navigation record, with the overload chosen by
// the record type. Each overload builds a list of member addresses and calls fn with a reference
// to each in turn, so fn can change the record in place. The callable is used repeatedly and is
// therefore never forwarded as an rvalue.
template <class TFn>
void FuzzNavReals(RNX_GPSEPHEMERIS& o, TFn&& fn)
{
    // The order is part of the behaviour: if fn draws successive values from the input, moving an
    // entry changes which field an existing seed fills.
    for (double* p : {&o.dClockBias, &o.dClockDrift, &o.dClockDriftRate, &o.dCrs, &o.dDeltaN, &o.dM0, &o.dCuc, &o.dE,
                      &o.dCus, &o.dSqrtA, &o.dToe, &o.dCic, &o.dOmega0, &o.dCis, &o.dI0, &o.dCrc, &o.dOmega,
                      &o.dOmegaDot, &o.dIdot, &o.dTgd, &o.dTransmissionTime, &o.dSpare1, &o.dSpare2})
        fn(*p);
}
template <class TFn>
void FuzzNavReals(RNX_GLOEPHEMERIS& o, TFn&& fn)
{
    // This record holds position, velocity and acceleration per axis instead of orbital elements,
    // so it shares only dClockBias with the other lists.
    for (double* p : {&o.dClockBias, &o.dRelFreqBias, &o.dMessageFrameTime, &o.dX, &o.dXVelocity, &o.dXAcceleration,
                      &o.dY, &o.dYVelocity, &o.dYAcceleration, &o.dZ, &o.dZVelocity, &o.dZAcceleration})
        fn(*p);
}
template <class TFn>
void FuzzNavReals(RNX_GALEPHEMERIS& o, TFn&& fn)
{
    for (double* p : {&o.dClockBias, &o.dClockDrift, &o.dClockDriftRate, &o.dCrs, &o.dDeltaN, &o.dM0, &o.dCuc, &o.dE,
                      &o.dCus, &o.dSqrtA, &o.dToe, &o.dCic, &o.dOmega0, &o.dCis, &o.dI0, &o.dCrc, &o.dOmega,
                      &o.dOmegaDot, &o.dIdot, &o.dSpare1, &o.dSISA, &o.dBgdE5aE1, &o.dBgdE5bE1, &o.dTransmissionTime,
                      &o.dSpare2, &o.dSpare3, &o.dSpare4})
        fn(*p);
}
template <class TFn>
void FuzzNavReals(RNX_BDSEPHEMERIS& o, TFn&& fn)
{
    // The first 19 entries, up to dIdot, match the GPS, Galileo and IRNSS lists; the
    // system-specific fields and spares follow.
    for (double* p : {&o.dClockBias, &o.dClockDrift, &o.dClockDriftRate, &o.dCrs, &o.dDeltaN, &o.dM0, &o.dCuc, &o.dE,
                      &o.dCus, &o.dSqrtA, &o.dToe, &o.dCic, &o.dOmega0, &o.dCis, &o.dI0, &o.dCrc, &o.dOmega,
                      &o.dOmegaDot, &o.dIdot, &o.dSpare1, &o.dSpare2, &o.dSvAccuracy, &o.dTgd1, &o.dTgd2,
                      &o.dTransmissionTime, &o.dAODC, &o.dSpare3, &o.dSpare4})
        fn(*p);
}
template <class TFn>
void FuzzNavReals(RNX_IRNEPHEMERIS& o, TFn&& fn)
{
    for (double* p : {&o.dClockBias, &o.dClockDrift, &o.dClockDriftRate, &o.dCrs, &o.dDeltaN, &o.dM0, &o.dCuc, &o.dE,
                      &o.dCus, &o.dSqrtA, &o.dToe, &o.dCic, &o.dOmega0, &o.dCis, &o.dI0, &o.dCrc, &o.dOmega,
                      &o.dOmegaDot, &o.dIdot, &o.dSpare1, &o.dSpare2, &o.dTgd, &o.dSpare3, &o.dTransmissionTime,
                      &o.dSpare4, &o.dSpare5, &o.dSpare6})
        fn(*p);
}

#endif
