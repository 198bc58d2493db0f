// The history file: a version line, the folder, then one line a map of
// tab-separated fields, names escaped so that no byte of a name can break a line.
#include "maps/PlayHistory.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <random>

#include "console/drive/HostFiles.h"

namespace gl {

namespace {

// Converts a play history to text and back, keeps its records findable by map name, and changes
// them as maps are played or marked finished. LoadHistory reads the file, ParseHistory checks it
// line by line, and AddRecord stores each record and enters it in the hash index `slots`.
// RecordPlay and ToggleFinished reach their record through RecordToChange. SaveHistory writes
// FormatHistory's text to a temporary file and moves that over the old one. A record's `line`
// holds its text as read and must be emptied whenever a field changes, or the old text is saved
// again. `leaveFile`, set while loading, makes SaveHistory refuse.
constexpr std::string_view VersionLine = "GRAVELANTERN play history 1";
constexpr std::string_view FolderKey = "folder\t";
constexpr std::string_view ColumnsLine = "# finished\tplays\tlast played (UTC)\thow\tCRC\tmap file";
constexpr std::string_view FinishedWord = "finished";
constexpr std::string_view NoValue = "-";
// A history of 100,000 maps is some 6 MB: a file far past that is no history.
constexpr std::uintmax_t LongestFile = 64u << 20;
// RecordPlay stops counting here and ParseRecord refuses more, so a count that was saved can
// always be read back.
constexpr std::uint32_t MostPlays = 999999999;
constexpr char Hex[] = "0123456789abcdef";

struct WayName {
  PlayWay way;
  std::string_view word;
};
// Read in both directions: WayWord writes the word, ParseRecord looks it up. A way without an
// entry would be written as "-", and ParseRecord refuses that for a map with plays, and with it
// the whole file. The longest word is also counted in RecordRoom.
constexpr std::array<WayName, 5> WayNames = {{
    {PlayWay::None, "-"},
    {PlayWay::Play, "play"},
    {PlayWay::NoMonsters, "no-monsters"},
    {PlayWay::Quick, "quick"},
    {PlayWay::Episode, "episode"},
}};

std::string_view WayWord(PlayWay way) {
  for (const WayName& w : WayNames) {
    if (w.way == way) return w.word;
  }
  return NoValue;
}

// Text written into room made beforehand, without a check of the room for
// every byte: a history of 20,000 maps is written in well under a millisecond.
struct Sink {
  // The next byte to write. Whoever makes a Sink must give it room for the longest possible text,
  // then cut the string to `p` minus its start.
  char* p;
  void Put(char c) { *p++ = c; }
  void Put(std::string_view text) {
    std::memcpy(p, text.data(), text.size());
    p += text.size();
  }
};

// The most that AppendEscaped writes.
constexpr std::size_t EscapedRoom(std::string_view text) { return 3 * text.size(); }

// A byte that would end a field or a line, and the escape's own "%", as %XX.
void AppendEscaped(Sink& out, std::string_view text) {
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    // Bytes from 0x80 up pass unchanged, so UTF-8 names stay readable. A name "a", tab, "b%"
    // becomes "a%09b%25".
    if (b < 0x20 || b == 0x7f || c == '%') {
      out.Put('%');
      out.Put(Hex[b >> 4]);
      out.Put(Hex[b & 15]);
    } else {
      out.Put(c);
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Undoes AppendEscaped and takes hex digits of either case. It returns false when a "%" lacks two
// hex digits after it; `out` may then hold part of the text.
bool Unescape(std::string_view text, std::string& out) {
  if (text.find('%') == std::string_view::npos) {
    out.assign(text);
    return true;
  }
  out.clear();
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 refuses it before
    // text[2] is read.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so a leap day is the last day of its year and shifts no later
  // month. January and February belong to the year before.
  y -= m <= 2 ? 1 : 0;
  // Division rounds towards zero, so years below 0 are moved down first: year -1 gives era -1 and
  // year 399 of that era.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. For
  // 2027-01-03: year 2026, era 5, yoe 26, doy 308, doe 9804, so 730485 + 9804 - 719468 = 20821.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  unsigned month, day;
};

// The inverse of DaysFromCivil, which ParseTime relies on to find dates that do not exist. Day
// 20821 gives era 5, doe 9804, yoe 26, doy 308 and mp 10, which is 3 January 2027.
Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. The last term counts only on the era's last
  // day: for doe 146096 it leaves 145999, year 399, where 146000 would give year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// At most 20 digits.
void AppendDigits(Sink& out, std::uint64_t value, int width) {
  // Digits come out lowest first and are written from the back. `width` is a minimum filled with
  // zeros; a longer number is not cut.
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int k = n; k < width; ++k) out.Put('0');
  while (n > 0) out.Put(digits[--n]);
}

constexpr std::int64_t DaySeconds = 86400;

constexpr std::size_t TimeRoom = 20;

// "2027-01-03T18:40:12Z", for a time after 1970.
void AppendTime(Sink& out, std::int64_t when) {
  // `when` must not be negative, as the remainder is cast to unsigned; callers write only times
  // above 0. For 1799001612 the day is 20821 and the rest 67212 seconds, which is 18:40:12.
  const auto seconds = static_cast<std::uint64_t>(when % DaySeconds);
  const Civil c = CivilFromDays(when / DaySeconds);
  AppendDigits(out, static_cast<std::uint64_t>(c.year), 4);
  out.Put('-');
  AppendDigits(out, c.month, 2);
  out.Put('-');
  AppendDigits(out, c.day, 2);
  out.Put('T');
  AppendDigits(out, seconds / 3600, 2);
  out.Put(':');
  AppendDigits(out, seconds / 60 % 60, 2);
  out.Put(':');
  AppendDigits(out, seconds % 60, 2);
  out.Put('Z');
}

bool ReadNumber(std::string_view text, std::uint64_t& value) {
  // Nineteen digits are at most 10^19 - 1, which fits 64 bits, so the sum below cannot overflow.
  // Signs and spaces are refused too.
  if (text.empty() || text.size() > 19) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return true;
}

bool ParseTime(std::string_view text, std::int64_t& when) {
  // Fixed positions: YYYY-MM-DDTHH:MM:SSZ
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return false;
  }
  std::uint64_t y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  if (!ReadNumber(text.substr(0, 4), y) || !ReadNumber(text.substr(5, 2), mo) ||
      !ReadNumber(text.substr(8, 2), d) || !ReadNumber(text.substr(11, 2), h) ||
      !ReadNumber(text.substr(14, 2), mi) || !ReadNumber(text.substr(17, 2), s)) {
    return false;
  }
  // The ranges are checked before the date arithmetic, which assumes a real month and a day from
  // 1. A 60th second is refused.
  if (y < 1970 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59) return false;
  const std::int64_t days = DaysFromCivil(static_cast<std::int64_t>(y), static_cast<unsigned>(mo),
                                          static_cast<unsigned>(d));
  // A day past its month's end (02-30) comes back as another date.
  const Civil back = CivilFromDays(days);
  if (back.month != mo || back.day != d) return false;
  when = days * DaySeconds + static_cast<std::int64_t>(h * 3600 + mi * 60 + s);
  // The first second of 1970 is refused, since a `lastPlayed` of 0 stands for a map never played.
  return when > 0;
}

// "-" is valid and means that no CRC is known. Otherwise exactly eight digits are needed, which
// fill the 32 bits with no overflow; on false `crc` is unchanged.
bool ParseCrc(std::string_view text, std::optional<std::uint32_t>& crc) {
  if (text == NoValue) {
    crc.reset();
    return true;
  }
  if (text.size() != 8) return false;
  std::uint32_t value = 0;
  for (const char c : text) {
    const int v = HexValue(c);
    if (v < 0) return false;
    value = value << 4 | static_cast<std::uint32_t>(v);
  }
  crc = value;
  return true;
}

// The most that AppendRecord writes: the longest of each field.
std::size_t RecordRoom(const PlayRecord& r) {
  // The bare numbers are the digits of the largest 32-bit count (10), the CRC (8), and five tabs
  // with the line end (6). AppendRecord writes unchecked, so a new or longer field must be added
  // here as well.
  return FinishedWord.size() + 10 + TimeRoom + std::string_view("no-monsters").size() + 8 +
         EscapedRoom(r.name) + 6;
}

void AppendRecord(Sink& out, const PlayRecord& r) {
  out.Put(r.finished ? FinishedWord : NoValue);
  out.Put('\t');
  AppendDigits(out, r.plays, 1);
  out.Put('\t');
  // A map marked finished but not played has no time, so "-" is written here, and its way is "-"
  // too.
  if (r.lastPlayed > 0) {
    AppendTime(out, r.lastPlayed);
  } else {
    out.Put(NoValue);
  }
  out.Put('\t');
  out.Put(WayWord(r.way));
  out.Put('\t');
  if (r.crc) {
    // Goes from the highest four bits to the lowest and keeps leading zeros, as ParseCrc wants all
    // eight digits: 0xa1b2c3 is written "00a1b2c3".
    for (int shift = 28; shift >= 0; shift -= 4) out.Put(Hex[(*r.crc >> shift) & 15]);
  } else {
    out.Put(NoValue);
  }
  out.Put('\t');
  AppendEscaped(out, r.name);
  out.Put('\n');
}

// The fields of one record line, or the reason it is none.
std::string_view ParseRecord(std::string_view line, PlayRecord& r) {
  // The fields are views into `line`, so nothing is copied before the name is unescaped.
  std::array<std::string_view, 6> fields;
  std::size_t n = 0;
  for (;;) {
    const std::size_t tab = line.find('\t');
    // Tested before the store, so that a seventh field cannot be written past the array.
    if (n == fields.size()) return "more than six fields";
    fields[n++] = line.substr(0, tab);
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  if (n != fields.size()) return "fewer than six fields";
  if (fields[0] == FinishedWord) {
    // Only set, not cleared: `r` must come in as a fresh record, as ParseHistory passes it.
    r.finished = true;
  } else if (fields[0] != NoValue) {
    return "neither \"finished\" nor \"-\"";
  }
  std::uint64_t plays = 0;
  if (!ReadNumber(fields[1], plays) || plays > MostPlays)
    return "a count of plays that is no number";
  r.plays = static_cast<std::uint32_t>(plays);
  const bool never = fields[2] == NoValue;
  if (!never && !ParseTime(fields[2], r.lastPlayed))
    return "a time that is not YYYY-MM-DDTHH:MM:SSZ";
  const auto way = std::find_if(WayNames.begin(), WayNames.end(),
                                [&](const WayName& w) { return w.word == fields[3]; });
  if (way == WayNames.end())
    return "a way of play that is none of play, no-monsters, quick, episode";
  r.way = way->way;
  // A play has its time and its way; a map never played has neither.
  if (never != (r.plays == 0) || never != (r.way == PlayWay::None)) {
    return "a count, time and way of play that disagree";
  }
  if (!ParseCrc(fields[4], r.crc)) return "a CRC that is not eight hex digits";
  if (fields[5].empty() || !Unescape(fields[5], r.name))
    return "a map name that is empty or badly escaped";
  // An empty reason means the record was accepted.
  return {};
}

// Used only for the index in memory. It must not reach the file, because std::hash may differ
// between builds of the program.
std::size_t HashOf(std::string_view name) { return std::hash<std::string_view>{}(name); }

// The slot that holds the name, or the free slot where it would go.
std::size_t SlotOf(const PlayHistory& history, std::string_view name) {
  // The mask works only if the number of slots is a power of two, which IndexNames and
  // ParseHistory see to. There must be slots at all: with none the mask would be all ones and the
  // lookup out of bounds.
  const std::size_t mask = history.slots.size() - 1;
  for (std::size_t at = HashOf(name) & mask;; at = (at + 1) & mask) {
    // A slot holds the record's position plus one, and 0 means free. A taken slot sends the search
    // to the next, wrapping at the end; it stops because at least half the slots are free.
    const std::uint32_t slot = history.slots[at];
    if (slot == 0 || history.records[slot - 1].name == name) return at;
  }
}

// The index made anew for every record, with room for as many again.
void IndexNames(PlayHistory& history) {
  // Twice the records plus 2, rounded up to a power of two: 20 records need 42, so 16 doubles to
  // 64.
  std::size_t size = 16;
  while (size < 2 * history.records.size() + 2) size *= 2;
  history.slots.assign(size, 0);
  for (std::size_t i = 0; i < history.records.size(); ++i) {
    history.slots[SlotOf(history, history.records[i].name)] = static_cast<std::uint32_t>(i + 1);
  }
}

std::optional<std::size_t> IndexOf(const PlayHistory& history, std::string_view name) {
  // A new history has no slots yet, and SlotOf cannot run on none.
  if (history.slots.empty()) return std::nullopt;
  const std::uint32_t slot = history.slots[SlotOf(history, name)];
  if (slot == 0) return std::nullopt;
  return slot - 1;
}

// The name must not be in the history yet: a second record of it would take over the first one's
// slot. Growing `records` invalidates references to them, while the positions in the index stay
// right.
std::size_t AddRecord(PlayHistory& history, PlayRecord record) {
  const std::size_t at = history.records.size();
  history.records.push_back(std::move(record));
  // The new record is already counted. 16 slots serve 7 records (2 * 7 + 2 = 16); the eighth needs
  // 18, so the index is remade with 32 and includes it.
  if (history.slots.size() < 2 * history.records.size() + 2) {
    IndexNames(history);
  } else {
    history.slots[SlotOf(history, history.records[at].name)] = static_cast<std::uint32_t>(at + 1);
  }
  return at;
}

// The record for a map about to change, made when there is none: recognised
// by its CRC first, as a map read anew is.
PlayRecord& RecordToChange(PlayHistory& history, const std::string& name,
                           std::optional<std::uint32_t> crc, const MapPresent& present) {
  // Must come before the lookup, since it may give an existing record this name. Without it a
  // renamed map would start a second, empty history.
  RecogniseMap(history, name, crc, present);
  if (const auto found = IndexOf(history, name)) return history.records[*found];
  PlayRecord fresh;
  fresh.name = name;
  fresh.crc = crc;
  return history.records[AddRecord(history, std::move(fresh))];
}

// Joins the folder and a file's name, adding the separator only where it is missing; an empty
// folder gives the name alone.
std::string FolderOf(const std::string& stateFolder, std::string_view name) {
#ifdef _WIN32
  constexpr char Separator = '\\';
#else
  constexpr char Separator = '/';
#endif
  std::string path = stateFolder;
  if (!path.empty() && path.back() != Separator) path += Separator;
  path += name;
  return path;
}

// Reads the whole file; false with errno when it cannot, `missing` for none.
bool ReadWholeFile(const std::string& path, std::string& text, bool& missing, bool& notAFile) {
  missing = false;
  notAFile = false;
  const HostFile file = OpenHostFile(path, HostAccess::Read);
  if (file == NoHostFile) {
    missing = errno == ENOENT;
    // A folder where the file should be cannot be opened on every host.
    notAFile = errno == EISDIR;
    return false;
  }
  std::uintmax_t length = 0;
  if (!IsRegularHostFile(file, length) || length > LongestFile) {
    CloseHostFile(file);
    notAFile = true;
    return false;
  }
  text.resize(static_cast<std::size_t>(length));
  std::size_t done = 0;
  // One read may return fewer bytes than asked for, so it goes on until the length is reached or
  // the file ends early; the text is then cut to what came.
  while (done < text.size()) {
    const std::ptrdiff_t n = ReadHostFile(file, text.data() + done, text.size() - done);
    if (n < 0) {
      // Closing may change errno, and the caller is to see the read's error.
      const int error = errno;
      CloseHostFile(file);
      errno = error;
      return false;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  CloseHostFile(file);
  return true;
}

// The damaged file's new name beside it, the first of "-damaged-1.txt",
// "-damaged-2.txt" ... that is free, so no earlier one is replaced.
std::string SetAsideName(const std::string& path) {
  // `path` must end in ".txt", as HistoryFileName makes it: the ending is cut by length and not
  // compared.
  const std::string base = path.substr(0, path.size() - std::string_view(".txt").size());
  std::string name;
  for (int k = 1; k < 100000; ++k) {
    name = base + "-damaged-" + std::to_string(k) + ".txt";
    if (!HostEntryExists(name)) break;
  }
  return name;
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The pointer holds only until records are added, since the vector may move them.
const PlayRecord* FindPlayRecord(const PlayHistory& history, std::string_view name) {
  const auto found = IndexOf(history, name);
  return found ? &history.records[*found] : nullptr;
}

// A name already in the history keeps its record, and the one passed in is dropped.
void AddPlayRecord(PlayHistory& history, PlayRecord record) {
  if (!IndexOf(history, record.name)) AddRecord(history, std::move(record));
}

// Matches a map file to its history and returns true when a record changed. A known name takes
// over the new CRC. An unknown name takes over a record of the same CRC whose file is gone, so a
// map renamed from A to B keeps its plays.
bool RecogniseMap(PlayHistory& history, const std::string& name, std::optional<std::uint32_t> crc,
                  const MapPresent& present) {
  if (const auto found = IndexOf(history, name)) {
    PlayRecord& r = history.records[*found];
    // An edited map keeps its history under its name; the CRC follows it.
    if (!crc || r.crc == crc) return false;
    r.crc = crc;
    r.line.clear();
    return true;
  }
  if (!crc) return false;
  std::size_t best = history.records.size();
  for (std::size_t i = 0; i < history.records.size(); ++i) {
    const PlayRecord& r = history.records[i];
    // A record whose file is still there belongs to that file: two copies
    // of one map have one CRC and a history each.
    if (r.crc != crc || present(r.name)) continue;
    // Of several matches the last played wins; `best` equal to the number of records means none so
    // far.
    if (best == history.records.size() || r.lastPlayed > history.records[best].lastPlayed) best = i;
  }
  if (best == history.records.size()) return false;
  // Rare enough that the index is made anew rather than taken apart.
  history.records[best].name = name;
  history.records[best].line.clear();
  // The record would still be found under its old name's hash. Just freeing that slot could cut
  // the search short for names stored after it.
  IndexNames(history);
  return true;
}

void RecordPlay(PlayHistory& history, const std::string& name, std::optional<std::uint32_t> crc,
                PlayWay way, std::int64_t now, const MapPresent& present) {
  PlayRecord& r = RecordToChange(history, name, crc, present);
  r.line.clear();
  if (r.plays < MostPlays) r.plays += 1;
  // A clock set back before 1970 still leaves a time the file can hold.
  r.lastPlayed = std::max<std::int64_t>(now, 1);
  // A play without a way would make ParseRecord refuse the file at the next start.
  r.way = way == PlayWay::None ? PlayWay::Play : way;
}

// Returns the new state. A map without a record gets one with no plays, which the file holds as
// "finished", 0, "-", "-".
bool ToggleFinished(PlayHistory& history, const std::string& name, std::optional<std::uint32_t> crc,
                    const MapPresent& present) {
  PlayRecord& r = RecordToChange(history, name, crc, present);
  r.line.clear();
  r.finished = !r.finished;
  return r.finished;
}

std::string PlaysText(const PlayRecord& record) {
  if (!IsPlayed(record)) return {};
  // Marked finished without a play, so there is no date to show.
  if (record.plays == 0) return "finished";
  // Shown in local time, while the file and PlaysJson use UTC. Three plays of a finished map read
  // "2027-01-03, 3 times, finished".
  const std::tm local = HostLocalTime(static_cast<std::time_t>(record.lastPlayed));
  std::string text(80, ' ');
  Sink out{text.data()};
  AppendDigits(out, static_cast<std::uint64_t>(local.tm_year + 1900), 4);
  out.Put('-');
  AppendDigits(out, static_cast<std::uint64_t>(local.tm_mon + 1), 2);
  out.Put('-');
  AppendDigits(out, static_cast<std::uint64_t>(local.tm_mday), 2);
  if (record.plays == 1) {
    out.Put(", once");
  } else {
    out.Put(", ");
    AppendDigits(out, record.plays, 1);
    out.Put(" times");
  }
  if (record.finished) out.Put(", finished");
  text.resize(static_cast<std::size_t>(out.p - text.data()));
  return text;
}

// Gives, for example, {"last":"2027-01-03T18:40:12Z","how":"quick","plays":3,"finished":true}. No
// escaping is needed, as the texts are only times and the fixed words of WayNames.
std::string PlaysJson(const PlayRecord& record) {
  std::string text(128, ' ');
  Sink out{text.data()};
  out.Put("{\"last\":");
  if (record.lastPlayed > 0) {
    out.Put('"');
    AppendTime(out, record.lastPlayed);
    out.Put("\",\"how\":\"");
    out.Put(WayWord(record.way));
    out.Put('"');
  } else {
    out.Put("null,\"how\":null");
  }
  out.Put(",\"plays\":");
  AppendDigits(out, record.plays, 1);
  out.Put(record.finished ? ",\"finished\":true}" : ",\"finished\":false}");
  text.resize(static_cast<std::size_t>(out.p - text.data()));
  return text;
}

std::string FormatHistory(const PlayHistory& history) {
  // An upper bound, with 3 for the line ends of the head. Kept lines count exactly, with their own
  // line end; the string is cut to the written length at the end.
  std::size_t room =
      VersionLine.size() + FolderKey.size() + EscapedRoom(history.folder) + ColumnsLine.size() + 3;
  for (const PlayRecord& r : history.records)
    room += r.line.empty() ? RecordRoom(r) : r.line.size();
  std::string text(room, '\0');
  Sink out{text.data()};
  out.Put(VersionLine);
  out.Put('\n');
  out.Put(FolderKey);
  AppendEscaped(out, history.folder);
  out.Put('\n');
  out.Put(ColumnsLine);
  out.Put('\n');
  for (const PlayRecord& r : history.records) {
    if (r.line.empty()) {
      AppendRecord(out, r);
    } else {
      out.Put(r.line);
    }
  }
  text.resize(static_cast<std::size_t>(out.p - text.data()));
  return text;
}

bool ParseHistory(std::string_view text, PlayHistory& history, std::string& fault) {
  history = PlayHistory{};
  // Room for every line, so that neither the records nor the index grow.
  history.records.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  // The capacity covers the head lines too, so it is enough for every record. A capacity of 1000
  // asks for 2002 slots and bit_ceil makes 2048, the power of two SlotOf needs.
  history.slots.assign(std::bit_ceil(2 * history.records.capacity() + 2), 0);
  std::size_t lineNumber = 0;
  bool folderSeen = false;
  std::string name;
  // One bad line refuses the whole file and empties the history, so no half-read history is used
  // or saved.
  auto refuse = [&](std::string_view why) {
    fault = "line " + std::to_string(lineNumber) + ": " + std::string(why);
    history = PlayHistory{};
    return false;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // The last line may lack its line end.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNumber;
    // An editor on Windows may have put carriage returns in.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (lineNumber == 1) {
      if (line != VersionLine) return refuse("not a play history of this version");
      continue;
    }
    if (lineNumber == 2) {
      if (!line.starts_with(FolderKey) ||
          !Unescape(line.substr(FolderKey.size()), history.folder)) {
        return refuse("no folder line");
      }
      folderSeen = true;
      continue;
    }
    // Skips the line of column names as well. Other comment lines are not kept, so they are gone
    // after the next save.
    if (line.empty() || line.front() == '#') continue;
    PlayRecord r;
    if (const std::string_view why = ParseRecord(line, r); !why.empty()) return refuse(why);
    // AddRecord does not check for this itself.
    if (IndexOf(history, r.name)) return refuse("a second record of one map");
    // Written back as read: it reads the same, and a save need not make it anew.
    r.line.reserve(line.size() + 1);
    r.line.assign(line).push_back('\n');
    AddRecord(history, std::move(r));
  }
  if (!folderSeen) return refuse(lineNumber == 0 ? "empty" : "no folder line");
  return true;
}

std::string HistoryFileName(std::string_view folder) {
  // FNV-1a: a name of the same length for every folder, short enough for
  // every file system, and the folder itself on the file's second line.
  std::uint64_t hash = 14695981039346656037ull;
  // The hash must be the same in every run, or the file would not be found again. The cast to
  // unsigned char keeps bytes from 0x80 up independent of whether plain char is signed. The name
  // is always 28 characters long.
  for (const char c : folder) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  std::string name = "history-";
  for (int shift = 60; shift >= 0; shift -= 4) name += Hex[(hash >> shift) & 15];
  return name + ".txt";
}

// Always returns a usable history for `folder`. A missing file gives an empty one without a
// message; every other failure sets `message`. `leaveFile` is set wherever the file on disk must
// stay as it is.
PlayHistory LoadHistory(const std::string& stateFolder, const std::string& folder,
                        std::string& message, DamagedHistory damaged) {
  message.clear();
  PlayHistory history;
  history.folder = folder;
  if (stateFolder.empty()) return history;
  const std::string path = FolderOf(stateFolder, HistoryFileName(folder));
  std::string text;
  bool missing = false;
  bool notAFile = false;
  std::string fault;
  if (!ReadWholeFile(path, text, missing, notAFile)) {
    if (missing) return history;
    if (!notAFile) {
      // Unreadable for now (its permissions, say): left alone, not damaged.
      message = "  The play history cannot be read; this run starts without it.";
      history.leaveFile = true;
      return history;
    }
    fault = "not a file of at most 64 MB";
  } else if (ParseHistory(text, history, fault)) {
    // Two folders of one name: the other folder's file is left alone.
    if (history.folder == folder) return history;
    // Parsing has filled in the other folder's records and name; both must go before this run uses
    // the history.
    history = PlayHistory{};
    history.folder = folder;
    message = "  The play history file names another folder; this run starts without it.";
    history.leaveFile = true;
    return history;
  }
  history = PlayHistory{};
  // Needed even for an empty history, because SaveHistory derives the file's name from it.
  history.folder = folder;
  if (damaged == DamagedHistory::Leave) {
    history.leaveFile = true;
    message = "  Play history damaged: " + fault;
    return history;
  }
  const std::string aside = SetAsideName(path);
  // Once the damaged file is moved, `leaveFile` stays unset and the next save writes a new file
  // under the old name.
  if (ReplaceHostEntry(path, aside)) {
    message = "  Play history damaged; set aside as " + std::string(BaseName(aside));
  } else {
    message = "  Play history damaged and cannot be set aside; this run starts without it.";
    history.leaveFile = true;
  }
  return history;
}

// Writes the whole text beside the target and then moves it over, so a write that fails leaves the
// old file as it was. Returns false with errno set.
bool SaveHistory(const std::string& stateFolder, const PlayHistory& history) {
  if (stateFolder.empty() || history.leaveFile) {
    errno = history.leaveFile ? EACCES : ENOENT;
    return false;
  }
  const std::string name = HistoryFileName(history.folder);
  const std::string target = FolderOf(stateFolder, name);
  // The random number keeps apart programs saving at once, the counter the saves of one run. A
  // name already taken gives EEXIST and the next is tried, up to 100; any other error ends the
  // save.
  static const unsigned run = std::random_device{}() % 100000;
  static unsigned counter = 0;
  std::string temporary;
  HostFile file = NoHostFile;
  for (int attempt = 0; attempt < 100 && file == NoHostFile; ++attempt) {
    temporary = FolderOf(
        stateFolder, "." + name + ".gl" + std::to_string(run) + "-" + std::to_string(++counter));
    file = CreateNewHostFile(temporary);
    if (file == NoHostFile && errno != EEXIST) return false;
  }
  if (file == NoHostFile) return false;
  bool written = WriteHostFile(file, FormatHistory(history));
  int error = errno;
  // Closing can be the first to report a failed write. It is closed in either case, but an earlier
  // write error is the one kept.
  if (!CloseHostFile(file) && written) {
    written = false;
    error = errno;
  }
  if (written && !ReplaceHostEntry(temporary, target)) {
    written = false;
    error = errno;
  }
  if (!written) {
    RemoveHostFile(temporary);
    // Removing the temporary file may have changed errno.
    errno = error;
  }
  return written;
}

// Reads only the file's last four bytes, so a large map costs no more than a small one. Nothing is
// returned for a file that cannot be opened, is not regular, is shorter than four bytes or is read
// short.
std::optional<std::uint32_t> ReadMapCrc(const std::string& hostName) {
  const HostFile file = OpenHostFile(hostName, HostAccess::Read);
  if (file == NoHostFile) return std::nullopt;
  std::uintmax_t length = 0;
  std::array<unsigned char, 4> bytes{};
  std::optional<std::uint32_t> crc;
  // The length is checked before the subtraction, which would wrap round for a file under four
  // bytes.
  if (IsRegularHostFile(file, length) && length >= bytes.size() &&
      ReadHostFileAt(file, reinterpret_cast<char*>(bytes.data()), bytes.size(),
                     length - bytes.size()) == static_cast<std::ptrdiff_t>(bytes.size())) {
    crc = LastFourBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), 4));
  }
  CloseHostFile(file);
  return crc;
}

// Takes the stored value and computes nothing: a map ending in the bytes 78 56 34 12 (hex) gives
// 0x12345678.
std::optional<std::uint32_t> LastFourBytes(std::string_view bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const auto b = [&](std::size_t k) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[bytes.size() - 4 + k]));
  };
  // Stored as the game stores every number: low byte first.
  return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

}  // namespace gl
