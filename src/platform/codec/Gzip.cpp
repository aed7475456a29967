/*
 * Packs and unpacks gzip data in memory with zlib. Compress does it in one call into a buffer
 * sized up front, while Decompress grows its result chunk by chunk under a size limit and throws
 * DecodeError on bad input.
 */
#include "platform/codec/Gzip.h"

#include <zlib.h>

#include <string>

namespace qx::platform::Gzip {

std::vector<std::uint8_t> Compress(const std::uint8_t* data, std::size_t size, int level) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
    if (deflateInit2(&z, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip: deflateInit2 failed");
    // Room for the worst case lets a single deflate call with Z_FINISH reach the end.
    std::vector<std::uint8_t> out(deflateBound(&z, static_cast<uLong>(size)) + 32);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&z, Z_FINISH);
    std::size_t produced = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: deflate did not finish");
    out.resize(produced);
    return out;
}

std::vector<std::uint8_t> Decompress(const std::uint8_t* data, std::size_t size, std::size_t maxBytes) {
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) throw DecodeError("gzip: inflateInit2 failed");
    std::vector<std::uint8_t> out;
    std::uint8_t chunk[65536];
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = static_cast<uInt>(size);
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            std::string msg = z.msg ? z.msg : (rc == Z_BUF_ERROR ? "truncated data" : "damaged data");
            inflateEnd(&z);
            throw DecodeError("gzip: " + msg);
        }
        std::size_t got = sizeof chunk - z.avail_out;
        // Checked before appending, so the result never grows past maxBytes, however far a small
        // input would inflate.
        if (out.size() + got > maxBytes) {
            inflateEnd(&z);
            throw DecodeError("gzip: inflated data larger than " + std::to_string(maxBytes) + " bytes");
        }
        out.insert(out.end(), chunk, chunk + got);
        // No output and no input left means that the stream stops before its end mark.
        if (rc == Z_OK && got == 0 && z.avail_in == 0) {
            inflateEnd(&z);
            throw DecodeError("gzip: truncated data");
        }
    }
    std::size_t rest = z.avail_in;
    inflateEnd(&z);
    // A second gzip member joined to the first is refused here too.
    if (rest != 0) throw DecodeError("gzip: data after the end of the stream");
    return out;
}

}  // namespace qx::platform::Gzip
