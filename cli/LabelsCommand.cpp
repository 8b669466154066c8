// qrbtool labels: list, add, remove and clear the time labels kept in a history file.
#include <algorithm>
#include <cstring>
#include <ostream>

#include "cli/Json.h"
#include "cli/Tool.h"

namespace qrb::cli {

namespace {


std::string LabelTextUtf8(const TimeLabel& label) { return WideToUtf8(LabelText(label)); }

void ListLabels(std::ostream& out, const LabelStore& store, bool json) {
    if (json) {
        JsonWriter j(out);
        WriteLabelsJson(j, store);
        out << '\n';
        return;
    }
    // Writes one line per label, for example "0  <local time>  text", numbered from 0, which is
    // the INDEX that remove takes.
    for (int i = 0; i < store.count; ++i)
        out << i << "  " << FormatLocalTime(store.labels[i].time) << "  " << LabelTextUtf8(store.labels[i]) << '\n';
}

// The index matters only for NoSuchLabel. Any code the switch leaves unmatched, including None,
// falls back to the plain "refused".
std::string Refusal(LabelError error, const Recording& r, int index) {
    switch (error) {
        case LabelError::NoLabelPart:
            return "this file keeps no labels (only KOVUX files have a label part)";
        case LabelError::Full:
            return "the file holds as many labels as it can (" + std::to_string(r.labels.capacity) + ")";
        case LabelError::TextTooLong:
            return "the label text needs more than 27 bytes in code page " + CodePage();
        case LabelError::TextNotEncodable:
            return "the label text has characters that code page " + CodePage() + " cannot hold";
        case LabelError::NoSuchLabel:
            return "there is no label " + std::to_string(index) + " (the file has " + std::to_string(r.labels.count) +
                   ")";
        case LabelError::WriteFailed:
            return std::string("the file could not be written: ") + std::strerror(r.container.lastError);
        case LabelError::ReadOnly:
            return "the file is read-only: its labels cannot change";
        case LabelError::OutsideFiles:
            return "no linked file's span holds the label's time";
        case LabelError::None:
            break;
    }
    return "refused";
}

std::optional<int> ParseIndex(const std::string& text) {
    // Only plain digits are accepted, so signs, spaces and empty text are refused. The limit of
    // nine digits keeps stoi below int overflow, since 999999999 fits. Leading zeros pass, so
    // "007" gives 7.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

}  // namespace

namespace {

// "count" is reported as given and can differ from the number of entries written.
void WriteLabelsJson(JsonWriter& j, bool bound, uint64_t count, std::span<const TimeLabel> labels) {
    j.BeginObject();
    j.Field("bound", bound);
    j.Field("count", count);
    j.Key("entries").BeginArray();
    for (const TimeLabel& label : labels) {
        j.BeginObject();
        j.Field("time", label.time);
        j.Field("text", LabelTextUtf8(label));
        j.EndObject();
    }
    j.EndArray();
    j.EndObject();
}

}  // namespace

void WriteLabelsJson(JsonWriter& j, const LabelStore& labels) {
    // The entries are clamped to kMaxLabels, so a store whose count exceeds that still reports the
    // full count but lists only the first kMaxLabels labels.
    WriteLabelsJson(j, labels.part != nullptr, labels.count,
                    std::span(labels.labels, size_t(std::min<int>(labels.count, kMaxLabels))));
}

void WriteLabelsJson(JsonWriter& j, const Recording& recording) {
    // An unlinked recording lists its own store. A linked one lists the labels gathered across its
    // files, with the count taken from that gathered list.
    if (!recording.IsLinked()) return WriteLabelsJson(j, recording.labels);
    const std::vector<TimeLabel> labels = RecordingLabels(recording);
    WriteLabelsJson(j, HasLabelPart(recording), labels.size(), labels);
}

const CommandUsage kLabelsUsage{"labels",
                                "FILE list",
                                {{"--json", nullptr, "list them as JSON"}},
                                "the time labels kept in the file",
                                "list prints them; add, remove (by INDEX from 0) and clear change them, written into "
                                "the file at once. A label text takes at most 27 bytes in the code page.",
                                {"FILE add T TEXT", "FILE remove INDEX", "FILE clear"}};

// Every argument is checked before the file is loaded, so a malformed request never opens the file
// for editing.
int RunLabels(const std::vector<std::string>& argsIn, ToolStreams io) {
    Arguments args;
    std::string error;
    if (!args.Parse(argsIn, kLabelsUsage, error)) return UsageError(io.err, error, kLabelsUsage);
    const std::vector<std::string>& p = args.Positionals();
    // The action is the second positional argument, after FILE.
    const std::string action = p.size() >= 2 ? p[1] : "";
    // Positional counts include FILE. For example, "f.qrb remove 3" has three positionals, and add
    // needs FILE, add, T and TEXT, which makes four.
    const size_t wanted = action == "list" || action == "clear" ? 2 : action == "remove" ? 3 : action == "add" ? 4 : 0;
    // --json is accepted only with list.
    if (wanted == 0 || p.size() != wanted || (args.Flag("--json") && action != "list"))
        return UsageError(io.err, "", kLabelsUsage);
    std::optional<int64_t> time;
    std::u16string text;
    std::optional<int> index;
    if (action == "add") {
        time = ParseTimeArgument(p[2]);
        if (!time) {
            io.err << "not a time: " << p[2] << '\n';
            return kExitUsage;
        }
        text = Utf8ToWide(p[3]);
        // The text must round-trip: if converting back to UTF-8 does not give the same bytes, the
        // input was not valid UTF-8. This is reported as a refusal rather than a usage error.
        if (WideToUtf8(text) != p[3]) {
            io.err << "labels: the label text is not valid UTF-8\n";
            return kExitRefused;
        }
    } else if (action == "remove") {
        index = ParseIndex(p[2]);
        if (!index) {
            io.err << "not a label index: " << p[2] << '\n';
            return kExitUsage;
        }
    }

    // Listing only reads; the changes open the file for editing.
    Recording recording;
    const FileAccess access = action == "list" ? FileAccess::Read : FileAccess::Edit;
    // A load failure is already reported to io.err, so only the exit code is returned here.
    if (!LoadForTool(recording, p[0], io.err, nullptr, access)) return kExitNotLoaded;
    if (action == "list") {
        ListLabels(io.out, recording.labels, args.Flag("--json"));
        return kExitOk;
    }
    LabelError refusal = LabelError::None;
    // Exactly one change runs. On failure, the change fills refusal, which selects the message.
    bool done = action == "add"      ? AddLabel(recording, *time, text, &refusal)
                : action == "remove" ? RemoveLabel(recording, *index, &refusal)
                                     : ClearLabels(recording, &refusal);
    if (!done) {
        // index is set only for remove; the 0 is a placeholder that the other messages ignore.
        io.err << "labels: " << Refusal(refusal, recording, index.value_or(0)) << '\n';
        return kExitRefused;
    }
    // The added label is reported as the store's last index, count - 1, read after the add.
    if (action == "add") io.out << "label " << recording.labels.count - 1 << " added\n";
    else if (action == "remove") io.out << "label " << *index << " removed\n";
    else io.out << "labels cleared\n";
    return kExitOk;
}

}  // namespace qrb::cli
