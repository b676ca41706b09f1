/*
 * Builds one message area in two stages: PlanArea settles the names, title and message count
 * without touching the disk, then AreaRecordOf and WriteArea turn that plan into the list record
 * and the files. The random draws come from sources seeded with options.seed and a stream made of
 * the area number and a part number, so areas do not share a sequence. WriteArea picks the
 * carrying networks first, because the network file and the message headers must agree on them.
 * Headers are then encoded one by one into a block and written through OutputFile, which throws on
 * failure.
 */
#include "area_writer.hpp"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <unordered_map>

#include "common/dates.hpp"
#include "common/text.hpp"
#include "file_output.hpp"
#include "host/message_header.hpp"
#include "random_source.hpp"
#include "sample_text.hpp"

namespace pexor::hostgen {

namespace {

// Streams of the random source, so each part of an area draws its own sequence.
constexpr std::uint64_t kRecordStream = 1;
constexpr std::uint64_t kNetworkStream = 2;
constexpr std::uint64_t kMessageStream = 3;
// The area number sits above the low eight bits and the part below them: area 3, part 2 gives 3 *
// 256 + 2 = 770. A part must stay below 256 or it would run into the area number. Areas count from
// 1, so no result falls below 256, where the host-wide streams lie.
constexpr std::uint64_t StreamOf(int area, std::uint64_t part) {
  return static_cast<std::uint64_t>(area) << 8 | part;
}

constexpr int kFutureDaysMax = 30;
constexpr int kOldestAge = 1501;  // beyond what the report counts as an age
constexpr int kOldSpread = 2000;
constexpr double kCarriedShare = 0.7;
constexpr double kUnendedLastLineShare = 0.3;
constexpr std::size_t kRecordsPerWrite = 1802;  // about 1 MiB of whole records
constexpr std::int64_t kSecondsPerDay = 86'400;

// "NEWS12" becomes "News12"; an empty text is returned as it is, since it has no first character
// to raise.
std::string Capitalised(std::string_view text) {
  std::string out = LowerAscii(text);
  if (!out.empty())
    out[0] = UpperAscii(out.substr(0, 1))[0];
  return out;
}

// Area numbers start at 1, hence the minus one; past the end the list starts again. With 10
// topics, area 11 gets index 10 % 10 = 0, the same topic as area 1.
const Topic& TopicOf(int number) {
  const auto topics = Topics();
  return topics[static_cast<std::size_t>(number - 1) % topics.size()];
}

// Cycles through the topic list: the first round has plain titles and tags.
int RoundOf(int number) {
  // With 10 topics, area 10 gives 9 / 10 + 1 = 1 and area 11 gives 10 / 10 + 1 = 2.
  return (number - 1) / static_cast<int>(Topics().size()) + 1;
}

// Day 1 is 1 January 1900, so day 32 is 1 February 1900. Only the date fields are set; PostingDays
// takes the result as that day's midnight.
LocalDateTime CivilDate(std::int32_t day_number) {
  using namespace std::chrono;
  const year_month_day date{sys_days{year{1900} / January / 1} + days{day_number - 1}};
  LocalDateTime when;
  when.year = static_cast<int>(date.year());
  when.month = static_cast<int>(static_cast<unsigned>(date.month()));
  when.day = static_cast<int>(static_cast<unsigned>(date.day()));
  return when;
}

// One draw decides among three bands laid end to end. With a future share of 0.1 and an old share
// of 0.2, 0.05 gives a future message, 0.25 an old one and 0.5 an ordinary one. A future message
// has a negative age, which MessageOf subtracts from today.
int DrawAge(const HostgenOptions& options, RandomSource& random) {
  const double r = random.Fraction();
  if (r < options.future_share)
    return -static_cast<int>(random.Between(1, kFutureDaysMax));
  if (r < options.future_share + options.old_share) {
    // Old ages start above both limits, so they never overlap the ordinary range: a max_age of 100
    // starts them at 1501, a max_age of 2000 at 2001.
    const int oldest = std::max(kOldestAge, options.max_age + 1);
    return static_cast<int>(random.Between(oldest, oldest + kOldSpread));
  }
  return static_cast<int>(random.Between(0, options.max_age));
}

// Makes one draw per network in ascending order, so the list is sorted and free of duplicates. It
// may be empty, which makes the area purely local.
std::vector<int> CarryingNetworks(const HostgenOptions& options, int number) {
  RandomSource random(options.seed, StreamOf(number, kNetworkStream));
  std::vector<int> networks;
  for (int n = 1; n <= options.networks; ++n) {
    if (random.Chance(kCarriedShare))
      networks.push_back(n);
  }
  return networks;
}

void WriteNetworkFile(const HostgenOptions& options, const HostLayout& layout, const AreaPlan& plan,
                      const std::vector<int>& networks) {
  if (networks.empty())
    return;
  // Flipping bit 7 turns part 2 into 130, a stream of its own. Without it the draw for the last
  // line would repeat the first draw that chose the networks.
  RandomSource random(options.seed, StreamOf(plan.number, kNetworkStream) ^ 0x80);
  const Topic& topic = TopicOf(plan.number);
  const int round = RoundOf(plan.number);
  std::string text;
  for (int n : networks) {
    // One line per network: number, "=", prefix, ".", tag, then a blank and the title. From the
    // second round on, the round number follows the tag, so areas that share a topic keep
    // different tags.
    text += std::to_string(n) + "=" + NetworkPrefix(n) + "." + std::string(topic.tag);
    if (round > 1)
      text += std::to_string(round);
    text += ' ';
    text += topic.title;
    text += "\r\n";
  }
  // Removes the final CR LF, so that some files end without a line break. There is at least one
  // line here, because an empty network list returned earlier.
  if (random.Chance(kUnendedLastLineShare))
    text.resize(text.size() - 2);
  WriteWholeFile(layout.message_dir() / plan.network_file, text);
}

// Both forms of a day's midnight, worked out once per day: parsing date texts for
// every message would dominate writing a large host.
class PostingDays {
 public:
  struct Moment {
    std::int32_t posted_time;
    std::string posted_date_text;
  };

  // The second must lie in 0..86399; the hour digits are written on that assumption. The first
  // request for a day converts its midnight, and later ones reuse it.
  Moment At(std::int32_t day, std::int64_t second_of_day) {
    auto found = days_.find(day);
    if (found == days_.end()) {
      const LocalDateTime midnight = CivilDate(day);
      found =
          days_.emplace(day, Moment{PostedTimeNow(midnight), PostedDateTextNow(midnight)}).first;
    }
    // A copy is changed, not the cached entry: that one must stay at midnight, or each message
    // would add its seconds to those of the one before.
    Moment moment = found->second;
    // The field wraps after 2038, so the seconds are added modulo 2^32 as well.
    moment.posted_time = static_cast<std::int32_t>(static_cast<std::uint32_t>(moment.posted_time) +
                                                   static_cast<std::uint32_t>(second_of_day));
    // The text ends in "HH:MM:SS".
    const int parts[] = {static_cast<int>(second_of_day / 3600),
                         static_cast<int>(second_of_day / 60 % 60),
                         static_cast<int>(second_of_day % 60)};
    std::string& text = moment.posted_date_text;
    // Second 3725 splits into 1, 2 and 5, so the text ends in "01:02:05". Each step of three moves
    // past two digits and the colon, which is left as it stands.
    std::size_t at = text.size() - 8;
    for (int part : parts) {
      text[at] = static_cast<char>('0' + part / 10);
      text[at + 1] = static_cast<char>('0' + part % 10);
      at += 3;
    }
    return moment;
  }

 private:
  std::unordered_map<std::int32_t, Moment> days_;
};

// The header of one message; only the moment and a few texts vary.
MessageHeaderBytes MessageOf(const HostgenOptions& options, const std::vector<int>& networks,
                             std::int32_t today, int age, RandomSource& random, PostingDays& days) {
  // The age counts back from today: with today at 45000, age 10 gives day 44990 and age -3 gives
  // 45003. The last second drawn is 86399, so a message never slips into the next day.
  const PostingDays::Moment moment = days.At(today - age, random.Between(0, kSecondsPerDay - 1));

  MessageHeader h;
  const auto people = PeopleNames();
  // The draws below share one sequence, so adding, removing or reordering one changes the values
  // after it for the same seed. The inner max keeps the range valid when the host has no users.
  h.FromUser = static_cast<std::int32_t>(random.Between(1, std::max(1, options.users)));
  h.FromName = random.Pick(people);
  h.ToName = random.Chance(0.8) ? std::string("All") : std::string(random.Pick(people));
  // Network 0 marks a local message and is used only when no network carries the area; MessageKind
  // below follows from it.
  const int network = networks.empty() ? 0
                                       : networks[static_cast<std::size_t>(random.Between(
                                             0, static_cast<std::int64_t>(networks.size()) - 1))];
  h.FromNetwork = static_cast<std::int16_t>(network);
  h.ToNetwork = static_cast<std::int16_t>(network);
  h.PostedTime = moment.posted_time;
  h.RandomTag = static_cast<std::int32_t>(random.Between(0, 999'999'999));
  h.Subject = (random.Chance(0.4) ? "Re: " : "") + std::string(random.Pick(Subjects()));
  h.PostedDateText = moment.posted_date_text;
  h.MessageKind = network == 0 ? "LOCAL" : "ECHO";
  h.TextLength = static_cast<std::int32_t>(random.Between(40, 6000));
  h.OriginNetwork = h.FromNetwork;
  return EncodeMessageHeader(h);
}

}  // namespace

// The plan keeps two spellings: file_name goes into the area list, while base_file and
// network_file name the files on disk.
AreaPlan PlanArea(const HostgenOptions& options, int number, std::int64_t messages) {
  const Topic& topic = TopicOf(number);
  const std::string stem = std::string(topic.stem) + std::to_string(number);
  AreaPlan plan;
  plan.number = number;
  plan.file_name = options.mixed_case ? Capitalised(stem) : stem;
  // Mixed case: the disk has the name in another case than database.cfg, alternating.
  const bool lower_on_disk = options.mixed_case && number % 2 == 1;
  // In mixed case, stem "GEN" with area 3 is listed as "Gen3" and stored as "gen3.dat"; area 4 is
  // listed as "Gen4" and stored as "GEN4.DAT".
  const std::string disk_stem = lower_on_disk ? LowerAscii(stem) : UpperAscii(stem);
  const auto extension = [&](std::string_view ext) {
    return lower_on_disk ? LowerAscii(ext) : std::string(ext);
  };
  plan.base_file = disk_stem + extension(kMessageBaseExtension);
  plan.network_file = disk_stem + extension(kAreaNetworkExtension);
  const int round = RoundOf(number);
  plan.title = topic.title;
  if (round > 1)
    plan.title += ' ' + std::to_string(round);
  // Exact ages override the messages argument, since each age stands for one message. An empty
  // list given for an area therefore means an area with no messages.
  if (const auto exact = options.exact_ages.find(number); exact != options.exact_ages.end()) {
    plan.ages = exact->second;
    plan.exact_ages = true;
  }
  plan.messages = plan.exact_ages ? static_cast<std::int64_t>(plan.ages.size()) : messages;
  return plan;
}

// Draws from a stream of its own, so the record does not depend on how many messages the area has.
AreaRecord AreaRecordOf(const HostgenOptions& options, const AreaPlan& plan) {
  RandomSource random(options.seed, StreamOf(plan.number, kRecordStream));
  AreaRecord area;
  area.AreaFileName = plan.file_name;
  area.AreaTitle = plan.title;
  // The host's own settings: small numbers the program never reads.
  for (char& c : area.host_data_before_title)
    c = static_cast<char>(random.Between(0, 31));
  for (char& c : area.host_data_after_title)
    c = static_cast<char>(random.Between(0, 255));
  return area;
}

AreaWritten WriteArea(const HostgenOptions& options, const HostLayout& layout,
                      const AreaPlan& plan) {
  const std::vector<int> networks = CarryingNetworks(options, plan.number);
  WriteNetworkFile(options, layout, plan, networks);

  RandomSource random(options.seed, StreamOf(plan.number, kMessageStream));
  // Created even when the plan has no messages, which leaves an empty message base.
  OutputFile base(layout.message_dir() / plan.base_file);
  const std::int32_t today = DayNumber(DateText(options.today), kFormatMonthDayYear);
  PostingDays days;
  std::string block;
  block.reserve(kRecordsPerWrite * kMessageHeaderSize);
  for (std::int64_t i = 0; i < plan.messages; ++i) {
    // The index is valid because PlanArea sets the count to the number of exact ages. Such areas
    // skip DrawAge, so their other draws start at once.
    const int age =
        plan.exact_ages ? plan.ages[static_cast<std::size_t>(i)] : DrawAge(options, random);
    const MessageHeaderBytes record = MessageOf(options, networks, today, age, random, days);
    block.append(record.data(), record.size());
    // 4000 messages make two full writes of 1802 records here and leave 396 for the write after
    // the loop. Clearing the block keeps its memory for the next round.
    if (block.size() >= kRecordsPerWrite * kMessageHeaderSize) {
      base.Write(block);
      block.clear();
    }
  }
  // Writes what remains; after an exact multiple the block is empty and Write ignores it.
  base.Write(block);
  base.Close();
  return AreaWritten{plan.messages, static_cast<std::uint64_t>(plan.messages) * kMessageHeaderSize};
}

}  // namespace pexor::hostgen
