#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Every harness defines the two entry points of the fuzzing engine. Built
// with clang they are driven by the engine (scripts/fuzz); in every build
// FuzzCorpusMain.cpp drives them over the seed corpus as a regression test.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

// Gives the process a QCoreApplication and its own temporary home,
// configuration, cache and temp folders, so that nothing a harness does
// reaches the real user folders.
void prepareProcess();

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A broken promise of the code under test: printed and ended with abort(),
// which both the engine and the regression driver report as a finding.
[[noreturn]] inline void finding(const char* what)
{
    std::fprintf(stderr, "finding: %s\n", what);
    std::abort();
}

} // namespace fuzz
