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

#include <cmath>
#include <cstdio>

namespace z31 {

namespace {

double* limit(SurveyConfig& cfg, int field)
{
    switch (field) {
    case 0: return &cfg.conductivityMin;
    case 1: return &cfg.conductivityMax;
    case 2: return &cfg.inphaseMin;
    default: return &cfg.inphaseMax;
    }
}

QString oneDecimal(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", v);
    return QString::fromLatin1(text);
}

} // namespace

ReadingScalesDialog::ReadingScalesDialog(QWidget* parent, SurveyConfig& cfg) : QDialog(parent), cfg_(cfg)
{
    prepareSmallDialog(this, "READINGSCALE31", "Conductivity/Inphase Readings Scales", 1.0 / 7.0);

    const char* names[4] = {"conductivityMin", "conductivityMax", "inphaseMin", "inphaseMax"};
    for (int i = 0; i < 4; ++i) {
        opened_[static_cast<std::size_t>(i)] = *limit(cfg, i);
        auto* edit = new QLineEdit(oneDecimal(*limit(cfg, i)), this);
        edit->setObjectName(QString::fromLatin1(names[i]));
        connect(edit, &QLineEdit::textEdited, this, [this, i] { edited(i); });
        edits_[static_cast<std::size_t>(i)] = edit;
    }
    auto* groups = new QVBoxLayout;
    for (int g = 0; g < 2; ++g) {
        auto* box =
            new QGroupBox(g == 0 ? QStringLiteral("Conductivity [mS/m]") : QStringLiteral("Inphase [ppt]"), this);
        auto* grid = new QGridLayout(box);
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
    double* stored = limit(cfg_, field);
    const bool isMin = field % 2 == 0;
    const double other = *limit(cfg_, isMin ? field + 1 : field - 1);
    // Only a value that keeps its scale ordered is taken while typing.
    if (!std::isfinite(v) || v == *stored || (isMin ? v >= other : v <= other))
        return;
    *stored = v;
    if (changed_)
        changed_();
}

void ReadingScalesDialog::accept()
{
    for (int pair = 0; pair < 2; ++pair) {
        double lo = readDialogNumber(toProgramText(edits_[static_cast<std::size_t>(2 * pair)]->text()));
        double hi = readDialogNumber(toProgramText(edits_[static_cast<std::size_t>(2 * pair + 1)]->text()));
        if (!std::isfinite(lo))
            lo = 0.0;
        if (!std::isfinite(hi) || lo >= hi)
            hi = lo + 100.0;
        *limit(cfg_, 2 * pair) = lo;
        *limit(cfg_, 2 * pair + 1) = hi;
    }
    const int first = cfg_.colourMapView == 1 ? 0 : cfg_.colourMapView == 2 ? 2 : -1;
    colourScaleChanged_ = first >= 0 && (*limit(cfg_, first) != opened_[static_cast<std::size_t>(first)] ||
                                         *limit(cfg_, first + 1) != opened_[static_cast<std::size_t>(first + 1)]);
    QDialog::accept();
}

void ReadingScalesDialog::reject()
{
    for (int i = 0; i < 4; ++i)
        *limit(cfg_, i) = opened_[static_cast<std::size_t>(i)];
    colourScaleChanged_ = false;
    QDialog::reject();
}

} // namespace z31
