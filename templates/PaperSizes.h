#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace jianjie::templates {

// Named paper sizes in the settings folder: the list set\paperList, one size file
// set\<paper>.p per paper (line 1 width, line 2 height) and the default paper set\MorenPaper.
// Sizes are width × height in 0.1 mm, each within 0..BoxMax.
class PaperSizes
{
public:
    static constexpr int BoxMax = 9999;
    // Used when the default paper or its size file is missing.
    static constexpr QSize fallbackSize{2100, 2970};
    // Given to a paper made by add().
    static constexpr QSize newPaperSize{2100, 2970};
    // Given to a paper chosen before it had a size file.
    static constexpr QSize unsizedChoiceSize{2101, 2970};

    // Offered while there is no paper list.
    static QStringList builtInNames();

    static QString listPath();
    static QString defaultPath();
    static QString sizePath(const QString &paper);

    // nullopt when there is no list file (or it cannot be read).
    static std::optional<QStringList> names(QString *error = nullptr);
    // nullopt when the size file is missing or its two lines are not decimal integers;
    // values beyond 0..BoxMax are clamped.
    static std::optional<QSize> size(const QString &paper, QString *error = nullptr);
    static std::optional<QString> defaultName(QString *error = nullptr);
    // The default paper's size, or fallbackSize.
    static QSize defaultSize();

    // The paper window's "保存": the size file of `paper`, then `paper` as the default.
    [[nodiscard]] static bool save(const QString &paper, QSize size, QString *error = nullptr);
    // Choosing a paper: its stored size; a paper without a size file gets unsizedChoiceSize,
    // which is saved, so it also becomes the default. A size file that cannot be read gives
    // fallbackSize and the reason in error.
    static QSize choose(const QString &paper, QString *error = nullptr);

    enum class Added { Added, Empty, Exists, BadName, WriteFailed };
    // Appends `paper` to `list`, writes the list and a size file of newPaperSize. `list` is
    // what the window offers (the built-in names while there is no list file).
    static Added add(QStringList &list, const QString &paper, QString *error = nullptr);
};

} // namespace jianjie::templates
