#include "views/dialogs/code_text_box.h"

#include "theme/fonts.h"
#include "views/common/copy_button.h"
#include "views/common/rounded_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include <vector>

namespace corvane {
namespace {

// Marks a block that continues the line of the block before it.
constexpr int kContinuation = 1;

// A plain text editor lays out only the blocks it shows, but a block is laid out whole: one line of
// a megabyte (a query with a huge IN list, a dumped payload) would take seconds. Such a line is held
// in blocks of about kPieceLength characters, broken after a space where there is one; the blocks
// that continue a line are marked so that copying joins them again.
class PiecedTextEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

    void setPiecedText(const QString& text) {
        std::vector<int> continuations;
        QString pieced;
        qsizetype lineStart = 0;
        int block = 0;
        bool split = false;
        pieced.reserve(text.size() + text.size() / CodeTextBox::kPieceLength + 1);
        while (lineStart <= text.size()) {
            qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
            if (lineEnd < 0) {
                lineEnd = text.size();
            }
            qsizetype at = lineStart;
            while (lineEnd - at > CodeTextBox::kPieceLength) {
                qsizetype cut = at + CodeTextBox::kPieceLength;
                // Only this piece is searched: a line without spaces must not cost a scan per piece.
                const qsizetype space = QStringView(text).mid(at, cut - at).lastIndexOf(QLatin1Char(' '));
                if (space > CodeTextBox::kPieceLength / 2) {
                    cut = at + space + 1;
                } else if (text.at(cut).isLowSurrogate()) {
                    --cut;
                }
                pieced.append(QStringView(text).mid(at, cut - at));
                pieced.append(QLatin1Char('\n'));
                continuations.push_back(++block);
                split = true;
                at = cut;
            }
            pieced.append(QStringView(text).mid(at, lineEnd - at));
            if (lineEnd >= text.size()) {
                break;
            }
            pieced.append(QLatin1Char('\n'));
            ++block;
            lineStart = lineEnd + 1;
        }
        if (!split) {
            setPlainText(text);
            return;
        }
        setPlainText(pieced);
        for (const int number : continuations) {
            document()->findBlockByNumber(number).setUserState(kContinuation);
        }
    }

    QString joinedSelection() const {
        const QTextCursor cursor = textCursor();
        if (!cursor.hasSelection()) {
            return {};
        }
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        QString out;
        for (QTextBlock b = document()->findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
            if (b.position() > start && b.userState() != kContinuation) {
                out.append(QLatin1Char('\n'));
            }
            const int from = std::max(start - b.position(), 0);
            const int to = std::min(end - b.position(), b.length() - 1);
            if (to > from) {
                out.append(QStringView(b.text()).mid(from, to - from));
            }
        }
        return out;
    }

protected:
    QMimeData* createMimeDataFromSelection() const override {
        auto* data = new QMimeData;
        data->setText(joinedSelection());
        return data;
    }
};

} // namespace

CodeTextBox::CodeTextBox(const QString& text, const QString& accessibleName, QWidget* parent)
    : QWidget(parent)
    , text_(text)
    , editor_(new PiecedTextEdit)
    , copy_(new CopyButton(text, accessibleName)) {
    editor_->setReadOnly(true);
    editor_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    editor_->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    editor_->document()->setDocumentMargin(0);
    editor_->setAccessibleName(accessibleName);
    static_cast<PiecedTextEdit*>(editor_)->setPiecedText(text);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The button sits beside the text, not over it, so no line hides under it.
    auto* inner = new QWidget;
    auto* row = new QHBoxLayout(inner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(editor_, 1);
    row->addWidget(copy_, 0, Qt::AlignTop);
    auto* box = new RoundedContainer(inner, QMargins(8, 8, 4, 8));
    layout->addWidget(box);
    setFixedHeight(kHeight);
    restyle();
}

QString CodeTextBox::selectedText() const {
    return static_cast<const PiecedTextEdit*>(editor_)->joinedSelection();
}

void CodeTextBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        restyle();
    }
    QWidget::changeEvent(event);
}

void CodeTextBox::restyle() {
    const Fonts fonts = Fonts::of(*this);
    editor_->setFont(fonts.code.font);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, fonts.code.color);
    palette.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(palette);
}

} // namespace corvane
