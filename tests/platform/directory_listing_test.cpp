#include "platform/directory_listing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/name_matching.hpp"

namespace pexor {
namespace {

// What Find must answer: the smallest spelling among those equal without regard to case.
const std::string* Expected(const std::set<std::string>& model, const std::string& name) {
  for (const std::string& entry : model) {
    if (SameNameNoCase(entry, name))
      return &entry;
  }
  return nullptr;
}

void ExpectSameAs(const DirectoryListing& listing, const std::set<std::string>& model,
                  const std::vector<std::string>& asked, const std::string& when) {
  for (const std::string& name : asked) {
    const std::string* want = Expected(model, name);
    const std::string* got = listing.Find(name);
    ASSERT_EQ(got == nullptr, want == nullptr) << name << " " << when;
    if (want != nullptr) {
      EXPECT_EQ(*got, *want) << name << " " << when;
    }
  }
  EXPECT_EQ(listing.Names(), std::vector<std::string>(model.begin(), model.end())) << when;
}

TEST(DirectoryListing, FindsTheSmallestSpellingThroughAddsAndRemovesOfThousands) {
  // Spellings of the same names in several cases, so that runs of the table hold
  // equal folded names, and removals in random order move entries back through them.
  std::vector<std::string> all;
  for (int i = 0; i < 1500; ++i) {
    const std::string name = "AREA" + std::to_string(i) + ".DAT";
    all.push_back(name);
    if (i % 3 == 0) {
      std::string lower = name;
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
      all.push_back(lower);
    }
    if (i % 7 == 0)
      all.push_back("Area" + std::to_string(i) + ".dat");
  }
  std::mt19937 random(7);
  std::shuffle(all.begin(), all.end(), random);
  const std::vector<std::string> first(all.begin(), all.begin() + 1200);
  DirectoryListing listing(first);
  std::set<std::string> model(first.begin(), first.end());
  std::vector<std::string> asked = all;
  asked.push_back("area1.DAT");
  asked.push_back("NOSUCH.DAT");
  asked.push_back("");
  ExpectSameAs(listing, model, asked, "as listed");

  // The rest added, some twice; then most removed, some twice and some never present.
  for (std::size_t i = 1200; i < all.size(); ++i) {
    listing.Add(all[i]);
    listing.Add(all[i]);
    model.insert(all[i]);
  }
  ExpectSameAs(listing, model, asked, "after the adds");
  std::vector<std::string> order = all;
  std::shuffle(order.begin(), order.end(), random);
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i % 5 == 4)
      continue;
    listing.Remove(order[i]);
    model.erase(order[i]);
    if (i % 11 == 0)
      listing.Remove(order[i]);
    if (i % 400 == 0)
      ExpectSameAs(listing, model, asked, "after " + std::to_string(i) + " removals");
  }
  listing.Remove("NOSUCH.DAT");
  ExpectSameAs(listing, model, asked, "after the removals");
  for (const std::string& name : order)
    listing.Remove(name);
  model.clear();
  ExpectSameAs(listing, model, asked, "emptied");
  listing.Add("again.dat");
  model.insert("again.dat");
  ExpectSameAs(listing, model, {"AGAIN.DAT", "again.dat", "x"}, "refilled");
}

TEST(DirectoryListing, SmallListingsStayRightThroughRandomAddsAndRemoves) {
  // A few names in the smallest table: runs wrap round its end, and every step is
  // checked against the model.
  std::vector<std::string> names;
  for (int i = 0; i < 60; ++i) {
    const std::string number = std::to_string(i);
    names.push_back(std::string("n").append(number).append(".dat"));
    names.push_back(std::string("N").append(number).append(".DAT"));
  }
  for (unsigned seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    // A dozen names of the many at a time, so their places in the table differ by seed.
    std::vector<std::string> pool;
    for (int i = 0; i < 12; ++i)
      pool.push_back(names[random() % names.size()]);
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
    std::set<std::string> model;
    std::vector<std::string> first;
    for (int i = 0; i < 6; ++i) {
      const std::string& name = pool[pick(random)];
      if (model.insert(name).second)
        first.push_back(name);
    }
    DirectoryListing listing(first);
    for (int step = 0; step < 24; ++step) {
      const std::string& name = pool[pick(random)];
      if (random() % 2 == 0 && model.size() < 7) {
        listing.Add(name);
        model.insert(name);
      } else {
        listing.Remove(name);
        model.erase(name);
      }
      ExpectSameAs(listing, model, pool, "seed " + std::to_string(seed));
      if (HasFailure())
        return;
    }
  }
}

}  // namespace
}  // namespace pexor
