#pragma once

#include <cstdint>
#include <string>

#include <qpdf/InputSource.hh>

// What libqpdf reads, over bytes that a derived source copies out at offsets (ReadAt): the
// position, seeking, stepping back and finding the end of a line, written once for every source.
class TPositionedSource : public InputSource {
public:
    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override { return name_; }
    qpdf_offset_t tell() override { return position_; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { position_ = 0; }
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char) override;

protected:
    // A source of `end` bytes, named `name`.
    TPositionedSource(std::string name, std::int64_t end);

    // Copies up to `length` bytes at `offset`, below the end, to `buffer`; the count, which is 0
    // only where there are no more bytes.
    virtual std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t length) = 0;

private:
    std::string name_;
    std::int64_t end_;
    std::int64_t position_ = 0;
};
