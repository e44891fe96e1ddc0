#include "config/ui/SetupDialogBase.h"

#include "panels/DialogPlacement.h"
#include "platform/ui/UiFonts.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <algorithm>

namespace z31 {

namespace {

// Typing a "c" into a text field must still work; everywhere else it cancels.
bool isTextField(const QObject* o)
{
    if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QTextEdit*>(o) ||
        qobject_cast<const QPlainTextEdit*>(o) || qobject_cast<const QAbstractSpinBox*>(o))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(o);
    return combo && combo->isEditable();
}

bool isCancelKey(const QKeyEvent* key)
{
    return key->key() == Qt::Key_C && !(key->modifiers() & (Qt::AltModifier | Qt::MetaModifier));
}

} // namespace

SetupDialogBase::SetupDialogBase(QWidget* parent, SurveyConfig& cfg, SettingsFile& settings, const char* templateName,
                                 const char* title, double fractionDown, int okResult)
    : QDialog(parent), cfg_(cfg), settings_(settings), fractionDown_(fractionDown), okResult_(okResult)
{
    setObjectName(QString::fromLatin1(templateName));
    setWindowTitle(QString::fromLatin1(title));
    setFont(programFont(16, 400));
    setModal(true);

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("id1"));
    ok_->setDefault(true);
    ok_->setMinimumWidth(90);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("id2"));
    cancel_->setMinimumWidth(90);
    connect(ok_, &QPushButton::clicked, this, &SetupDialogBase::onOk);
    connect(cancel_, &QPushButton::clicked, this, [this] { done(0); });
}

void SetupDialogBase::onOk()
{
    storeControls();
    okPressed_ = true;
    // A settings file that cannot be written is not reported; the record keeps
    // the new values for this session.
    settings_.save(cfg_);
    done(okResult_);
}

void SetupDialogBase::watchCancelKey()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

bool SetupDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && !isTextField(watched) && isCancelKey(static_cast<QKeyEvent*>(event))) {
        done(0);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SetupDialogBase::keyPressEvent(QKeyEvent* event)
{
    if (isCancelKey(event)) {
        done(0);
        return;
    }
    // Escape rejects with 0, Enter presses the default button.
    QDialog::keyPressEvent(event);
}

void SetupDialogBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (QWidget* p = parentWidget()) {
        const QRect o = p->window()->frameGeometry();
        const QRect me = frameGeometry();
        const LayoutPoint at = placeDialog({o.x(), o.y(), o.width(), o.height()}, me.width(), me.height(), fractionDown_);
        QPoint pos(at.x, at.y);
        // Keep the whole dialog on the owner's screen.
        if (const QScreen* screen = p->window()->screen()) {
            const QRect s = screen->availableGeometry();
            pos.setX(std::max(s.left(), std::min(pos.x(), s.right() + 1 - me.width())));
            pos.setY(std::max(s.top(), std::min(pos.y(), s.bottom() + 1 - me.height())));
        }
        move(pos);
    }
    // Like a dialog box opening on an edit control: its text is selected, so
    // typing replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        edit->selectAll();
}

QComboBox* makeList(QWidget* parent, int id, ListTexts texts, int index)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("id%1").arg(id));
    for (std::string_view t : texts)
        list->addItem(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
    list->setMaxVisibleItems(12);
    return list;
}

int listChoice(const QComboBox* list, int previous)
{
    const int i = list->currentIndex();
    return i >= 0 ? i : previous;
}

QString fromProgramText(const std::string& text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toProgramText(const QString& text)
{
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (QChar c : text)
        out.push_back(static_cast<char>(c.unicode() & 0xFF));
    return out;
}

} // namespace z31
