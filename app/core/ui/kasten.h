#pragma once

#include <QMargins>
#include <QRgb>
#include <QWidget>

#include <optional>

namespace quorvel {

struct KastenParameter
{
    QWidget *kind = nullptr;
    std::optional<QRgb> grund = {}; // the fill; none: transparent
    std::optional<QRgb> rand = {};  // a 1 px border; none: no border
    QMargins innen = {14, 14, 14, 14};
};

// A box around a paragraph or a few controls, with corners rounded like a card's (8 px): the
// amber hint of a waiting registration, the bordered explanation above a table.
class Kasten : public QWidget
{
    Q_OBJECT
public:
    explicit Kasten(KastenParameter parameter, QWidget *parent = nullptr);

    QWidget *kind() const { return m_p.kind; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    KastenParameter m_p;
};

} // namespace quorvel
