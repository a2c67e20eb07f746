/*
 * Keeps the six feeding modes in a static table and checks a template's whole-print offsets
 * against the chosen mode. A failing check returns a Proposal holding the question to ask, the
 * value to set and the confirmation to show afterwards. Pictures 1 and 4, 2 and 5, and 3 and 6
 * share their rules, except for the top limit of 1 and 4.
 */
#include "FeedingModes.h"

#include "DesignerScale.h"

#include <array>

namespace jianjie::preview {

namespace {

using templates::DesignerScale;

const QSize across{2970, 2100};
const QSize upright{2100, 2970};

QString question(const QString &offset, bool tooBig)
{
    return QStringLiteral("对于当前单据，%1数值%2，需要软件自动调整吗？")
        .arg(offset, tooBig ? QStringLiteral("过大") : QStringLiteral("过小"));
}

FeedingModes::Proposal proposal(const QString &offset, bool tooBig, int value)
{
    return {question(offset, tooBig), value, QStringLiteral("软件调整%1为%2！").arg(offset).arg(value)};
}

const QString left = QStringLiteral("左边距");
const QString top = QStringLiteral("上边距");

} // namespace

const FeedingModes::Mode &FeedingModes::mode(int picture)
{
    static const std::array<Mode, Count> modes{{
        {across, QStringLiteral("信封喷墨90.jpg"), Side::Left, QStringLiteral("喷墨垂直上纸.txt")},
        {across, QStringLiteral("信封激光90.jpg"), Side::Right, QStringLiteral("喷墨垂直上纸.txt")},
        {upright, QStringLiteral("信封票据.jpg"), Side::Top, QStringLiteral("喷墨水平上纸.txt")},
        {across, QStringLiteral("信封票据90a.jpg"), Side::Left, QStringLiteral("喷墨垂直上纸.txt")},
        {across, QStringLiteral("信封激光下90.jpg"), Side::Right, QStringLiteral("喷墨垂直上纸.txt")},
        {across, QStringLiteral("ems.jpg"), Side::Top, QStringLiteral("特快专递上纸.txt")},
    }};
    // A picture out of range is clamped, so 0 gives mode 1 and 9 gives mode 6.
    return modes.at(size_t(qBound(1, picture, Count) - 1));
}

std::optional<FeedingModes::Proposal> FeedingModes::leftCheck(int picture, QSize sheet, int l, int cd)
{
    switch (picture) {
    case 1:
    case 4:
        if (l > 120 || l < -120)
            return proposal(left, true, -10);
        break;
    case 2:
    case 5: {
        // Right-laid modes check the room left beside the template: with width 2970, cd 2000 and l
        // 700 the slack is 270, which is over 150, so the question says 过小 and the proposal is the
        // DesignerScale-rounded 970 less 100.
        const int slack = sheet.width() - cd - l;
        if (slack > 150 || slack < -150)
            return proposal(left, slack < 0, DesignerScale::round(sheet.width() - cd) - 100);
        break;
    }
    case 3:
    case 6:
        if (l > 150 || l < -150)
            return proposal(left, true, -10);
        break;
    }
    return std::nullopt;
}

std::optional<FeedingModes::Proposal> FeedingModes::topCheck(int picture, QSize sheet, int t, int gd)
{
    const int sh = sheet.height();
    switch (picture) {
    case 1:
    case 4: {
        const int slack = sh - t - gd;
        // Picture 1 tolerates slack down to -100 and picture 4 down to -150; above 100, both
        // propose a new top.
        const int tooBig = picture == 1 ? -100 : -150;
        if (slack > 100 || slack < tooBig)
            return proposal(top, slack < 0, DesignerScale::round(sh - gd - 50));
        break;
    }
    case 2:
    case 5: {
        const int slack = sh - gd - 2 * t;
        if (slack > 150 || slack < -150)
            return proposal(top, slack < 0, DesignerScale::round((sh - gd) / 2.0) - 40);
        break;
    }
    case 3:
    case 6:
        if (t > 150 || t < -150)
            return proposal(top, t > 0, -20);
        break;
    }
    return std::nullopt;
}

} // namespace jianjie::preview
