#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace quorvel {

// The line above locked positions: a lock and why the list is locked (the server's reason, or
// the fixed invoice when it gives none), with a link to the billing of change orders when the
// caller gives a way there.
class PositionenGesperrtHinweis : public QWidget
{
    Q_OBJECT
public:
    static const QString standardText;

    explicit PositionenGesperrtHinweis(std::optional<QString> text = std::nullopt,
                                       std::function<void()> zuNachberechnen = {}, QWidget *parent = nullptr);

    void setzeText(const std::optional<QString> &text);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QLabel *m_text;
};

} // namespace quorvel
