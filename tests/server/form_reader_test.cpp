// A multipart form read apart from any connection: the parts it keeps and where it is refused,
// whether its bytes come whole, a few at a time or one by one.
#include "server/form_reader.h"

#include "server/connection_guard.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

namespace study_server_test {
namespace {

using Parts = std::map<std::string, std::string>;

// The outcome of one reading. A body that merely ends too soon is neither whole nor refused, so
// the two fields are checked separately.
struct Read {
  bool whole = false;
  std::optional<std::string> refusal;
  Parts parts;
};

// Feeds the body to a form whose boundary is b and stops at the first piece it refuses. The last
// piece may be shorter: 16 bytes in pieces of 7 go as 7, 7 and 2. The piece must be above zero, or
// the loop would not advance.
Read readInPieces(const std::string& body, std::size_t piece) {
  study_server::FormReader form("b");
  for (std::size_t at = 0; at < body.size(); at += piece) {
    if (!form.take(std::string_view(body).substr(at, piece))) break;
  }
  // Braces evaluate their items from left to right, so whole() and refusal() are read before
  // parts() is called on the moved form.
  return {form.whole(), form.refusal(), std::move(form).parts()};
}

std::string emptyParts(int count) {
  std::string body;
  // The first CRLF ends the header line, the second is the blank line after the head, and the
  // third belongs to the next delimiter. The part's content is therefore empty, not a line break.
  for (int part = 0; part < count; ++part) body += "--b\r\nContent-Disposition: form-data; name=\"p" + std::to_string(part) + "\"\r\n\r\n\r\n";
  return body + "--b--\r\n";
}

// Each body is read in one piece, in sevens and byte by byte, so that delimiters and line ends are
// also split between calls. All three readings must give the same result.
TEST(FormReaderTest, AFormIsReadAlikeHoweverItsBytesArrive) {
  const std::string unreadable = "The request cannot be read";
  const std::string tooManyParts = "The form holds more than 100 parts";
  // The bound is inclusive: 8,192 bytes before the first delimiter pass and 8,193 do not. The CRLF
  // that leads into the delimiter is not counted. Text after the closing delimiter falls under the
  // same bound.
  const std::string outside = "The form holds more than 8 KiB outside its parts";
  const std::string longHead = "The head of a part of the form is longer than 8 KiB";
  const struct {
    const char* what;
    std::string body;
    // The parts expected at the end of the reading. A refused form gives none, even after complete
    // ones: the form of 101 parts is expected to yield an empty map. A form that only lacks its
    // end keeps what it has.
    Parts parts;
    std::optional<std::string> refusal;
    bool whole;
  } cases[] = {
      {"the app's form: a text and a file",
       "--b\r\nContent-Disposition: form-data; name=\"title\"\r\n\r\nMonday\r\n--b\r\nContent-Disposition: form-data; "
       "name=\"file\"; filename=\"Monday.m4a\"\r\nContent-Type: audio/mp4\r\n\r\na--b\r\n--c\r\n\r\n--b--\r\n",
       {{"title", "Monday"}, {"file", "a--b\r\n--c\r\n"}}, std::nullopt, true},
      {"a preamble, padding after a delimiter, an epilogue",
       "Not for you\r\n--b \t\r\ncontent-disposition: FORM-DATA; Name=email\r\n\r\na@b.org\r\n--b--\r\nthe end",
       {{"email", "a@b.org"}}, std::nullopt, true},
      {"a name quoted with a semicolon and an escaped quote",
       "--b\r\nContent-Disposition: form-data; filename=\"x\"; name=\"a;\\\"b\"\r\n\r\n1\r\n--b--", {{"a;\"b", "1"}},
       std::nullopt, true},
      {"a name sent twice keeps its first part",
       "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b\r\nContent-Disposition: form-data; "
       "name=\"a\"\r\n\r\n2\r\n--b--\r\n",
       {{"a", "1"}}, std::nullopt, true},
      {"a part of no name", "--b\r\nX-Other: 1\r\n\r\nx\r\n--b--\r\n", {{"", "x"}}, std::nullopt, true},
      {"no end", "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--b", {{"a", "1"}}, std::nullopt, false},
      {"a delimiter followed by other text",
       "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n1\r\n--bx\r\n--b--\r\n", {}, unreadable, false},
      {"100 parts", emptyParts(100), {}, std::nullopt, true},
      {"101 parts", emptyParts(101), {}, tooManyParts, false},
      {"8 KiB before the first part", std::string(8 * 1024, 'x') + "\r\n--b--\r\n", {}, std::nullopt, true},
      {"a byte more", std::string(8 * 1024 + 1, 'x') + "\r\n--b--\r\n", {}, outside, false},
      {"an epilogue past what is outside the parts", "--b--\r\n" + std::string(8 * 1024 + 1, 'x'), {}, outside, false},
      {"a part's head past its bound",
       "--b\r\nContent-Disposition: form-data; name=\"a\"\r\nX-Filler: " + std::string(8 * 1024, 'x') + "\r\n\r\n\r\n--b--",
       {}, longHead, false},
  };
  for (const auto& [what, body, parts, refusal, whole] : cases) {
    // No body in the table is empty, so the first piece size is never zero.
    for (const std::size_t piece : {body.size(), std::size_t{7}, std::size_t{1}}) {
      const Read read = readInPieces(body, piece);
      // A copy, since the table is const and the form of 100 parts has its names filled in below.
      Parts expected = parts;
      // The hundred parts are named p0 to p99, each empty.
      if (body == emptyParts(100)) {
        for (int part = 0; part < 100; ++part) expected["p" + std::to_string(part)] = "";
      }
      EXPECT_EQ(read.refusal, refusal) << what << ", in pieces of " << piece;
      EXPECT_EQ(read.whole, whole) << what << ", in pieces of " << piece;
      EXPECT_EQ(read.parts, expected) << what << ", in pieces of " << piece;
    }
  }
}

// A part kept among the allocator's blocks holds what came and no more once it is whole, however
// its bytes arrived: a part of 4 KiB that grew as strings grow held 7.5 KiB, and forms of such parts
// from a thousand connections held twice what the server counted of them.
TEST(FormReaderTest, AWholePartHoldsWhatCameAndNoRoomBeyond) {
  // The sizes lie on both sides of 4 KiB, and the largest comes from the server's own constant.
  // Even 100 bytes is too long for the buffer inside a std::string, whose fixed capacity would
  // spoil the comparison.
  for (const std::size_t size : {std::size_t{100}, std::size_t{4096}, std::size_t{4097}, std::size_t{5000},
                                 study_server::pooledPart}) {
    // The last delimiter ends the part z, but the form has no closing one. The exact capacity is
    // thus required as soon as a part ends, not only when the form does.
    const std::string body = "--b\r\nContent-Disposition: form-data; name=\"a\"\r\n\r\n" + std::string(size, 'x') +
                             "\r\n--b\r\nContent-Disposition: form-data; name=\"z\"\r\n\r\n" + std::string(size, 'y') + "\r\n--b";
    for (const std::size_t piece : {std::size_t{4096}, std::size_t{1000}, std::size_t{7}}) {
      study_server::FormReader form("b");
      // The result of take is not looked at here; a refusal would show as missing parts in the
      // count below.
      for (std::size_t at = 0; at < body.size(); at += piece) form.take(std::string_view(body).substr(at, piece));
      const Parts parts = std::move(form).parts();
      ASSERT_EQ(parts.size(), 2u) << size;
      // Bound by reference, because a copied string allocates for itself and its capacity would
      // say nothing about the reader's.
      for (const auto& [name, part] : parts) {
        EXPECT_EQ(part.size(), size) << name << " of " << size << ", in pieces of " << piece;
        // Growth by doubling would fail here: 5,000 bytes in pieces of 1,000 could go through
        // 1,000, 2,000 and 4,000 to a capacity of 8,000.
        EXPECT_EQ(part.capacity(), size) << name << " of " << size << ", in pieces of " << piece;
      }
    }
  }
}

// The media type and the parameter's name are matched whatever their case, and blanks around the
// type are ignored. A boundary that cannot be used gives nullopt, not an empty string.
TEST(FormReaderTest, AFormsBoundaryIsReadFromItsMediaType) {
  EXPECT_TRUE(study_server::namesForm("multipart/form-data; boundary=b"));
  EXPECT_TRUE(study_server::namesForm(" Multipart/Form-Data ;boundary=b"));
  EXPECT_FALSE(study_server::namesForm("multipart/mixed; boundary=b"));
  EXPECT_FALSE(study_server::namesForm("application/json"));
  EXPECT_EQ(study_server::formBoundary("multipart/form-data; boundary=velm.boundary.1f"), "velm.boundary.1f");
  // Inside quotes a semicolon belongs to the value, and the quotes themselves are dropped.
  EXPECT_EQ(study_server::formBoundary("multipart/form-data; charset=utf-8; BOUNDARY=\"a b;c\""), "a b;c");
  EXPECT_EQ(study_server::formBoundary("multipart/form-data"), std::nullopt);
  EXPECT_EQ(study_server::formBoundary("multipart/form-data; boundary="), std::nullopt);
  // MIME allows a boundary of at most 70 characters, so 71 is the first length refused.
  EXPECT_EQ(study_server::formBoundary("multipart/form-data; boundary=" + std::string(71, 'b')), std::nullopt);
  // A quote that is never closed makes the value unusable; it is not read up to the end of the
  // text.
  EXPECT_EQ(study_server::formBoundary("multipart/form-data; boundary=\"b"), std::nullopt);
}

}  // namespace
}  // namespace study_server_test
