#pragma once

#include "features/personal/models/bedarf.h"

#include <QWidget>

namespace quorvel {

class Beschreibungsliste;
class Karte;

// A card of the demand page that shows what the demand holds on its subject, read-only; the
// card's own editing comes with its work (binding, times, the demand's data). Its key is its
// class name ("ZeitbezugKarte", "ZeitenKarte", "BedarfKarte") and it is handed every newer
// demand in place.
class BedarfKarte final : public QWidget
{
    Q_OBJECT
public:
    enum class Art { zeitbezug, zeiten, bedarf };

    explicit BedarfKarte(Art art, QWidget *parent = nullptr);

    Art art() const { return m_art; }
    void zeige(const Bedarf &bedarf);

private:
    Art m_art;
    Karte *m_karte;
    Beschreibungsliste *m_werte;
};

} // namespace quorvel
