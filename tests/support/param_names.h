#ifndef KVORINEX_TESTS_PARAM_NAMES_H
#define KVORINEX_TESTS_PARAM_NAMES_H

// Names of parameterised tests, built from the case's own name so that they stay the same from
// build to build (never from the bytes of the parameter) and `ctest -R` finds them.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Letters and digits are kept; every other character becomes '_'.
inline std::string TestNameOf(const std::string& rsText)
{
    std::string sName = rsText.empty() ? std::string("unnamed") : rsText;
    for (char& c : sName)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    return sName;
}

// For cases with a pName member.
struct CaseName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& roInfo) const
    {
        return TestNameOf(roInfo.param.pName);
    }
};

// For cases that are a name themselves (file names).
struct TextName {
    std::string operator()(const ::testing::TestParamInfo<std::string>& roInfo) const
    {
        return TestNameOf(roInfo.param);
    }
};

#endif
