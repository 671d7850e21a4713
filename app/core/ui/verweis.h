#pragma once

#include "klickflaeche.h"
#include "knopf.h"

#include <functional>

namespace quorvel {

// A text link in the primary colour, underlined while the pointer or the keyboard focus is on
// it. Without `onTap` it shows no hand cursor and does nothing, but the keyboard still reaches
// it. Its font and colour follow `TextStil::wendeAn`; disabled, it is drawn at half strength.
class Verweis : public Klickflaeche
{
    Q_OBJECT
public:
    Verweis(const QString &text, std::function<void()> onTap, KnopfEnde ende = KnopfEnde::ohne,
            qreal schriftgroesse = 14, QWidget *parent = nullptr);

    void setzeAktion(std::function<void()> onTap);
    // The label with its suffix.
    const QString &text() const { return m_text; }
    // A new label (the suffix given at the start stays).
    void setzeText(const QString &text);
    // Underlined at all times, not only under the pointer.
    void setzeImmerUnterstrichen(bool an);
    bool unterstrichen() const { return m_immerUnterstrichen || hervorgehoben(); }
    // The label as drawn: cut with "…" when the link is narrower than its text.
    QString gezeigterText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void changeEvent(QEvent *e) override;
    bool event(QEvent *e) override;

private:
    KnopfEnde m_ende;
    QString m_text;
    bool m_immerUnterstrichen = false;
};

} // namespace quorvel
