#include "PdfFinish.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

namespace jianjie::printing {

namespace {

// The numbers of one "/MediaBox [x0 y0 x1 y1]", padded with spaces to the length Qt wrote.
// Empty when the box is not Qt's box of that page.
QByteArray exactBox(const QByteArray &numbers, QSizeF written, QSizeF exact)
{
    const QList<QByteArray> parts = numbers.simplified().split(' ');
    if (parts.size() != 4)
        return {};
    const double x0 = parts[0].toDouble(), y0 = parts[1].toDouble();
    const double x1 = parts[2].toDouble(), y1 = parts[3].toDouble();
    if (x0 != 0 || y0 != 0 || std::abs(x1 - written.width()) > 1e-3 || std::abs(y1 - written.height()) > 1e-3)
        return {};
    // Qt's drawing hangs from the top of its box, so the top stays and the bottom moves.
    const double bottom = written.height() - exact.height();
    for (int decimals = 4; decimals >= 2; --decimals) {
        const QByteArray box = "0 " + QByteArray::number(bottom, 'f', decimals) + ' '
            + QByteArray::number(exact.width(), 'f', decimals) + ' '
            + QByteArray::number(written.height(), 'f', decimals);
        if (box.size() <= numbers.size())
            return box.leftJustified(numbers.size(), ' ');
    }
    return {};
}

// The radicals of the CJK Radicals Supplement that CJK faces draw with the glyph of a unified
// ideograph of the basic plane, and that ideograph. Kangxi radicals decompose to theirs.
constexpr std::pair<char16_t, char16_t> supplementRadicals[] = {
    {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E85, 0x4EBB}, {0x2E89, 0x5202}, {0x2E8B, 0x353E}, {0x2E8E, 0x5140},
    {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x5F50},
    {0x2E96, 0x5FC4}, {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA6, 0x4E2C}, {0x2EA8, 0x72AD},
    {0x2EAB, 0x7F52}, {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52},
    {0x2EB3, 0x34C1}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBE, 0x8279}, {0x2EBF, 0x8279}, {0x2EC1, 0x864E},
    {0x2EC2, 0x8864}, {0x2EC3, 0x8980}, {0x2EC4, 0x897F}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0},
    {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66}, {0x2ECC, 0x8FB6}, {0x2ECD, 0x8FB6}, {0x2ECE, 0x8FB6}, {0x2ED0, 0x9485},
    {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8}, {0x2ED6, 0x961D}, {0x2ED8, 0x9752},
    {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE}, {0x2EDD, 0x98DF}, {0x2EDF, 0x98E0},
    {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C}, {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F},
    {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE}, {0x2EEB, 0x6589}, {0x2EEC, 0x9F50},
    {0x2EED, 0x6B6F}, {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C}, {0x2EF2, 0x4E80},
    {0x2EF3, 0x9F9F}
};

// One destination code of a text map: a radical becomes the ideograph it stands for.
void ideographForRadical(QByteArray &map, qsizetype from, qsizetype to)
{
    if (to - from != 4)
        return;
    bool ok = false;
    const uint code = map.mid(from, 4).toUInt(&ok, 16);
    if (!ok || code < 0x2E80 || code > 0x2FDF)
        return;
    char16_t ideograph = 0;
    const auto supplement = std::lower_bound(std::begin(supplementRadicals), std::end(supplementRadicals),
                                             char16_t(code), [](const auto &row, char16_t c) { return row.first < c; });
    if (supplement != std::end(supplementRadicals) && supplement->first == code)
        ideograph = supplement->second;
    else if (const QString kangxi = QChar(char16_t(code)).decomposition(); kangxi.size() == 1)
        ideograph = kangxi.at(0).unicode();
    if (!ideograph)
        return;
    const QByteArray hex = QByteArray::number(ideograph, 16).toUpper().rightJustified(4, '0');
    map.replace(from, 4, hex);
}

// The body of a ToUnicode CMap: "<src> <dst>" pairs between beginbfchar and endbfchar,
// "<first> <last> <dst>" or "<first> <last> [<dst> …]" between beginbfrange and endbfrange.
QByteArray fixedTextMap(QByteArray map)
{
    enum class Section { Other, Chars, Ranges } section = Section::Other;
    int field = 0;
    bool inList = false;
    for (qsizetype i = 0; i < map.size();) {
        const char c = map.at(i);
        if (c == '<') {
            const qsizetype close = map.indexOf('>', i);
            if (close < 0)
                break;
            const bool destination = section == Section::Chars ? field == 1
                : section == Section::Ranges                   ? inList || field == 2
                                                               : false;
            if (destination)
                ideographForRadical(map, i + 1, close);
            if (!inList && section != Section::Other)
                field = (field + 1) % (section == Section::Chars ? 2 : 3);
            i = close + 1;
        } else if (c == '[' || c == ']') {
            inList = c == '[';
            if (!inList)
                field = 0;
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            qsizetype end = i;
            while (end < map.size() && std::isalpha(static_cast<unsigned char>(map.at(end))))
                ++end;
            const QByteArray word = map.mid(i, end - i);
            if (word == "beginbfchar" || word == "beginbfrange") {
                section = word == "beginbfchar" ? Section::Chars : Section::Ranges;
                field = 0;
                inList = false;
            } else if (word == "endbfchar" || word == "endbfrange") {
                section = Section::Other;
            }
            i = end;
        } else {
            ++i;
        }
    }
    return map;
}

} // namespace

bool PdfFinish::apply(const QString &file, QSizeF written, QSizeF exact)
{
    struct Patch
    {
        QByteArray start;
        QByteArray end;
        std::function<QByteArray(const QByteArray &)> fix;
    };
    const QList<Patch> patches{
        {"/MediaBox [", "]", [&](const QByteArray &numbers) { return exactBox(numbers, written, exact); }},
        {"begincmap", "endcmap", &fixedTextMap},
    };
    QFile in(file);
    QFile out(file);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        return false;
    constexpr qint64 chunk = 1 << 20;
    constexpr qsizetype maxBody = 4 << 20;
    QByteArray window;
    qint64 windowStart = 0;
    qsizetype scanned = 0;
    bool atEnd = false;
    // Where each patch starts next in the window, so that a start seldom found (one text map
    // per font) is not sought again past every page; -1: not in the window, unknown when -2.
    QList<qsizetype> starts(patches.size(), -2);
    const auto readMore = [&] {
        const QByteArray more = in.read(chunk);
        atEnd = more.isEmpty();
        window += more;
        std::replace(starts.begin(), starts.end(), qsizetype(-1), qsizetype(-2));
        return !atEnd;
    };
    readMore();
    while (true) {
        // The first patch whose start lies ahead.
        const Patch *next = nullptr;
        qsizetype at = -1;
        for (qsizetype i = 0; i < patches.size(); ++i) {
            if (starts[i] == -2 || (starts[i] >= 0 && starts[i] < scanned))
                starts[i] = window.indexOf(patches[i].start, scanned);
            if (starts[i] >= 0 && (at < 0 || starts[i] < at)) {
                at = starts[i];
                next = &patches[i];
            }
        }
        if (!next) {
            if (atEnd)
                return true;
            // A start cut off at the end of the window is found once more is read.
            const qsizetype done = std::clamp<qsizetype>(window.size() - 16, scanned, window.size());
            windowStart += done;
            window.remove(0, done);
            starts.fill(-2);
            scanned = 0;
            readMore();
            continue;
        }
        const qsizetype from = at + next->start.size();
        const qsizetype to = window.indexOf(next->end, from);
        if (to < 0) {
            // Not one of Qt's when nothing ends it for megabytes: looked past.
            if (window.size() - from > maxBody || !readMore())
                scanned = from;
            continue;
        }
        const QByteArray body = window.mid(from, to - from);
        const QByteArray fixed = next->fix(body);
        if (!fixed.isEmpty() && fixed != body) {
            if (fixed.size() != body.size() || !out.seek(windowStart + from) || out.write(fixed) != fixed.size())
                return false;
        }
        scanned = to + next->end.size();
    }
}

} // namespace jianjie::printing
