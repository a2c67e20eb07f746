#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace jianjie::preview {

// The six ways of feeding an envelope that the waybill preview offers: for each the sheet it
// lies on, the instruction picture and text of the settings folder, and the checks that
// propose better whole-print offsets for it. Lengths in 0.1 mm.
class FeedingModes
{
public:
    static constexpr int Count = 6;

    enum class Side { Left, Right, Top };

    struct Mode
    {
        QSize sheet;
        // Below set\.
        QString picture;
        Side side;
        QString text;
    };

    // `picture` 1..Count.
    static const Mode &mode(int picture);

    struct Proposal
    {
        QString question;
        int value = 0;
        QString confirmation;
    };

    // The left check of `picture` with the offset L and the template length CD; nullopt when
    // the offset fits.
    static std::optional<Proposal> leftCheck(int picture, QSize sheet, int zuoBianJu, int changDu);
    // The top check with the offset T and the template height GD.
    static std::optional<Proposal> topCheck(int picture, QSize sheet, int shangBianJu, int gaoDu);
};

} // namespace jianjie::preview
