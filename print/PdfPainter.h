#pragma once

#include <QPainter>

#include <exception>

// A painter on a document that is thrown away when an error (memory that ran
// out) leaves the painting: it ends the page quietly on the way out, so that
// the first error reaches the caller instead of a second one escaping
// QPainter's destructor, which would abort the program.
class PdfPainter : public QPainter {
  public:
    PdfPainter() = default;
    PdfPainter(const PdfPainter&) = delete;
    PdfPainter& operator=(const PdfPainter&) = delete;
    ~PdfPainter() {
        if (isActive() && std::uncaught_exceptions() > 0) {
            try {
                end();
            } catch (...) { // the document is discarded either way
            }
        }
    }
};
