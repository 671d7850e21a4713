#pragma once

#include "feld.h"
#include "symbol.h"

#include <optional>

namespace quorvel {

class FeldRandKnopf;

// The eye at the right edge of a GeheimFeld, which shows and hides the text.
struct GeheimAuge
{
    QString zeigen;    // tooltip and accessible name while the text is masked
    QString verbergen; // while it is shown
    // The eye drawn while the text is masked; the other one while it is shown.
    Symbol solangeVerborgen = Symbol::augeZu;
};

// A Feld for secrets (passwords, access tokens): its text is masked with "•", kept from the
// input method's suggestions, memory and capitals, and cannot be copied out while masked. An
// optional eye (a FeldRandKnopf inside the field's right edge) shows and hides the text.
class GeheimFeld : public Feld
{
    Q_OBJECT
public:
    explicit GeheimFeld(FeldParameter parameter, std::optional<GeheimAuge> auge = std::nullopt,
                        QWidget *parent = nullptr);

    bool zeigtText() const { return m_zeigtText; }
    void zeigeText(bool zeigen);
    // The eye, to give it a key or disable it; nullptr without one.
    FeldRandKnopf *auge() const { return m_auge; }

Q_SIGNALS:
    // The user showed or hid the text with the eye.
    void zeigtTextGeaendert(bool zeigt);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void platziereAuge();

    std::optional<GeheimAuge> m_augeTexte;
    FeldRandKnopf *m_auge = nullptr;
    bool m_zeigtText = false;
};

} // namespace quorvel
