/*
 * Shows four editable limits, a minimum and a maximum for each of two scales, and reports changes
 * while they are typed. Each edit goes through edited(), which offers the number to live_ and
 * passes live_ to the preview if it was taken. The result of OK comes from the field texts and not
 * from live_, so the two can differ.
 */
#include "map/ui/ReadingScalesDialog.h"

#include "config/SetupDialogValues.h"
#include "config/ui/SetupDialogBase.h"
#include "config/ui/SetupLayout.h"
#include "platform/ui/DialogSupport.h"
#include "platform/ui/UiFonts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace z31 {

namespace {

// Rounds for display: a limit of 12.34 appears as "12.3", and an untouched field is handed back by
// values() as that rounded text, while live_ still holds 12.34.
QString oneDecimal(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v);
    return QString::fromLatin1(text);
}

} // namespace

ReadingScalesDialog::ReadingScalesDialog(QWidget* parent, const ReadingScaleLimits& limits, Preview preview)
    : QDialog(parent), live_(limits), preview_(std::move(preview))
{
    // Right of centre, so the colour bar at the window's top left stays in view.
    prepareSmallDialog(this, "READINGSCALE31", "Conductivity/Inphase Readings Scales",
                       DialogPlace::ofOwnerHeight(1.0 / 7.0, 50));

    const char* names[4] = {"conductivityMin", "conductivityMax", "inphaseMin", "inphaseMax"};
    // The index i ties name, field and limit together: 0 and 1 are the conductivity pair, 2 and 3
    // the inphase pair. The lambda copies i, since the loop variable is gone when an edit arrives.
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(oneDecimal(limits[static_cast<std::size_t>(i)]), this);
        edit->setObjectName(QString::fromLatin1(names[i]));
        connect(edit, &QLineEdit::textEdited, this, [this, i] { edited(i); });
        edits_[static_cast<std::size_t>(i)] = edit;
    }
    auto* groups = new QVBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto* box =
            new QGroupBox(g == 0 ? QStringLiteral("Conductivity [mS/m]") : QStringLiteral("Inphase [ppt]"), this);
        auto* grid = new QGridLayout(box);
        // Group g owns the fields 2g and 2g + 1, so inphase (g = 1) gets 2 and 3.
        addRow(grid, 0, "Minimum:", edits_[static_cast<std::size_t>(2 * g)]);
        addRow(grid, 1, "Maximum:", edits_[static_cast<std::size_t>(2 * g + 1)]);
        groups->addWidget(box);
    }
    finishSmallDialog(this, groups, edits_[3]);
    edits_[0]->setFocus();
    edits_[0]->selectAll();
}

void ReadingScalesDialog::edited(int field)
{
    const double v = readDialogNumber(toProgramText(edits_[static_cast<std::size_t>(field)]->text()));
    // takeTypedLimit stands first so that live_ follows the typing even when no preview was given.
    if (takeTypedLimit(live_, field, v) && preview_)
        preview_(live_);
}

ReadingScalesValues ReadingScalesDialog::values() const
{
    ReadingScalesValues v;
    // Reads the fields themselves, so a text that edited() did not take into live_ is still handed
    // back.
    for (std::size_t i = 0; i < edits_.size(); ++i)
        v.texts[i] = toProgramText(edits_[i]->text());
    return v;
}

std::optional<ReadingScalesValues> ReadingScalesDialog::ask(QWidget* parent, const ReadingScaleLimits& limits,
                                                            Preview preview)
{
    ReadingScalesDialog dialog(parent, limits, std::move(preview));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.values();
}

} // namespace z31
