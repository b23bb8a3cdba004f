// Turns fuzzer bytes into host calls. Values are taken from the front of the input, so that a
// seed is a short binary settings block followed by RINEX text. Past the end every value is 0.
#ifndef KVORINEX_FUZZ_INPUT_H
#define KVORINEX_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "RnxRecords.h"

class CFuzzInput {
public:
    CFuzzInput(const uint8_t* pData, size_t uSize) : pBytes(pData), uLeft(uSize) {}

    bool Empty() const { return uLeft == 0; }
    size_t Left() const { return uLeft; }

    uint8_t U8()
    {
        if (uLeft == 0)
            return 0;
        --uLeft;
        return *pBytes++;
    }
    uint16_t U16() { return static_cast<uint16_t>(U8() | (U8() << 8)); }
    uint32_t U32() { return static_cast<uint32_t>(U16()) | (static_cast<uint32_t>(U16()) << 16); }
    uint64_t U64() { return static_cast<uint64_t>(U32()) | (static_cast<uint64_t>(U32()) << 32); }
    bool Bit() { return (U8() & 1) != 0; }
    // 0 to uCount - 1.
    uint32_t Pick(uint32_t uCount) { return uCount == 0 ? 0 : U8() % uCount; }

    // Mostly small codes around the valid range, sometimes any 32-bit value.
    uint32_t Code(uint32_t uValidMax)
    {
        const uint8_t u = U8();
        if (u < 240)
            return u % (uValidMax + 3);
        return U32();
    }

    // Ordinary values and the ones a writer must survive: NaN, infinities, huge, tiny, negative.
    double Real()
    {
        static const double adSpecial[] = {
            0.0, -0.0, 1.0, -1.0, 0.5, 123456.789, -98765.4321, 1e9, -1e9, 9999999999.999, 1e15, -1e15,
            1e300, -1e300, 1e-300, std::numeric_limits<double>::denorm_min(),
            std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
            -std::numeric_limits<double>::infinity(), 20200000.123, 0.000001, 30.0, 59.9999999};
        const uint8_t u = U8();
        if (u < 2 * sizeof(adSpecial) / sizeof(adSpecial[0]))
            return adSpecial[u / 2];
        if (u < 200)
            return static_cast<int16_t>(U16()) * 0.001 * (u - 49);
        const uint64_t uBits = U64();
        double d;
        std::memcpy(&d, &uBits, sizeof d);
        return d;
    }

    // Texts of every kind: empty, plain, long, with control characters, line breaks and high bytes.
    std::string Text()
    {
        const uint8_t uKind = U8();
        size_t uLength = uKind % 24;
        if (uKind >= 200)
            uLength = 60 + U8();
        else if (uKind >= 180)
            uLength = 61 + U8() % 8;
        std::string s;
        s.reserve(uLength);
        for (size_t u = 0; u < uLength && uLeft != 0; ++u) {
            const uint8_t c = U8();
            if (uKind % 3 == 0)
                s += static_cast<char>(c);                // any byte, control characters included
            else
                s += static_cast<char>(' ' + c % 95);     // printable
        }
        return s;
    }

    // A file or folder name that stays inside the folder it is joined to.
    std::string SafeName(size_t uMaxLength)
    {
        static const char acChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-.";
        const size_t uLength = Pick(static_cast<uint32_t>(uMaxLength) + 1);
        std::string s;
        for (size_t u = 0; u < uLength; ++u)
            s += acChars[U8() % (sizeof(acChars) - 1)];
        if (!s.empty() && s[0] == '.')
            s[0] = '_';
        for (size_t u = 0; u + 1 < s.size(); ++u)
            if (s[u] == '.' && s[u + 1] == '.')
                s[u + 1] = '_';
        return s;
    }

    // Mostly valid epochs near uBaseYear; sometimes any field value.
    RNX_DATETIME Epoch(uint16_t uBaseYear = 2024)
    {
        RNX_DATETIME o;
        const uint8_t uKind = U8();
        if (uKind == 0)
            return o;   // unset
        o.uTimeSystem = uKind < 200 ? 1 + U8() % 8 : U8() % 12;
        if (uKind < 220) {
            o.uYear = static_cast<uint16_t>(uBaseYear - 2 + U8() % 5);
            o.uMonth = static_cast<uint8_t>(1 + U8() % 12);
            o.uDay = static_cast<uint8_t>(1 + U8() % 28);
            o.uHour = static_cast<uint8_t>(U8() % 24);
            o.uMinute = static_cast<uint8_t>(U8() % 60);
            o.dSeconds = (U8() % 60) + (U8() % 4) * 0.25;
        } else {
            o.uYear = U16();
            o.uMonth = U8();
            o.uDay = U8();
            o.uHour = U8();
            o.uMinute = U8();
            o.dSeconds = Real();
        }
        return o;
    }

    // Everything not yet consumed.
    std::string Rest()
    {
        std::string s(reinterpret_cast<const char*>(pBytes), uLeft);
        pBytes += uLeft;
        uLeft = 0;
        return s;
    }

private:
    const uint8_t* pBytes;
    size_t uLeft;
};

#endif
