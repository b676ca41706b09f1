// What the posting tests build: pending reports of any size, other writers' spool
// entries, and runs killed part-way.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "run/fault_checks.hpp"
#include "run/host_fixture.hpp"

namespace pexor::testing {

// A pending daily report begun on 14 Jun 2024 of about `size` bytes, every line its own.
std::string PendingReportOfSize(std::size_t size);

// A whole spool entry from another of the host's programs, its text `length` bytes
// that name `number`.
std::string ForeignEntry(int number, std::size_t length);

// How many whole entries of the spool carry exactly this text.
int EntriesWithText(const SpoolImage& spool, const std::string& text);

// The binary with args, killed by SIGKILL `delay` seconds after its start (or left to
// finish before that); a kill shows as exit status 137.
RunResult RunKilledAfter(Host& host, double delay, const std::vector<std::string>& args);

// Seconds an undisturbed run of a host made with these arguments takes, its pending
// report replaced by `pending` when that is not empty.
double SecondsOfARun(const std::vector<std::string>& hostgen_args, const std::string& pending);

}  // namespace pexor::testing
