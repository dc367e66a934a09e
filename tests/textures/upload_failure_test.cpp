// A texture GL cannot create, as under memory pressure: the upload is refused and the reader
// says so. The pressure is real: a child process caps its own address space just above what it
// holds and uploads a 4096 x 4096 image, which Mesa (or GLU, for its scaled copies) cannot
// allocate.
#include "reader_fixture.h"
#include "reader_upload.h"
#include "texture_probe.h"
#include "textures/texture_upload.h"

#include <GL/glu.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORRIX_UNDER_ASAN 1
#endif
#endif

namespace {

constexpr TTextureName Untouched = 4242;
constexpr std::uint32_t Side = 4096;

// The process's address space now, in bytes.
std::uint64_t AddressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0)
            return std::stoull(line.substr(7)) * 1024; // given in kB
    return 0;
}

// Caps the address space at what the process holds now plus headroomMb megabytes.
void CapAddressSpace(std::uint64_t headroomMb) {
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = AddressSpaceBytes() + (headroomMb << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) {
        std::perror("setrlimit");
        std::exit(2);
    }
}

class UploadFailureTest : public ReaderFixture, public testing::Test {
protected:
    UploadFailureTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

    // In the child: a 4096 x 4096 image through the readers' upload step under the cap; prints
    // what came of it and what the reader showed, and exits with 0 when it showed one message.
    [[noreturn]] void UploadUnderCap(std::uint64_t headroomMb) {
        const TDecodedImage image{Side, Side, 4, std::vector<std::uint8_t>(Side * Side * 4, 90)};
        CapAddressSpace(headroomMb);
        TTextureName texture = Untouched;
        const bool loaded = UploadReaderImage(image, "BMP Unit", "big.jpg", texture);
        std::fprintf(stderr, "loaded=%d texture=%u bound=%d 2d=%d 1d=%d error=%d\n", loaded,
                     texture, Integer(GL_TEXTURE_BINDING_2D), glIsEnabled(GL_TEXTURE_2D),
                     glIsEnabled(GL_TEXTURE_1D), static_cast<int>(glGetError()));
        for (const TShownMessage& m : messages)
            std::fprintf(stderr, "[%s] %s\n", m.Caption.c_str(), m.Text.c_str());
        std::exit(messages.size() == 1 ? 0 : 1);
    }
};

TEST_F(UploadFailureTest, ATextureGLCannotAllocateIsReportedAndLeavesNothingBehind) {
#ifdef VORRIX_UNDER_ASAN
    GTEST_SKIP() << "AddressSanitizer's allocator ends the process instead of failing an "
                    "allocation, and its shadow memory does not fit under an address-space cap";
#endif
    // As measured here (Debian 12: Mesa 22.3 llvmpipe, GLU 9.0.2): with 48 MB to spare GLU builds
    // its levels but Mesa cannot allocate the texture (GL_OUT_OF_MEMORY, which GLU does not pass
    // on); with 96 MB Mesa's allocation succeeds and one of GLU's own copies fails (its result is
    // out of memory, GL's flag clear). Either is the same failure to the reader.
    for (const std::uint64_t headroomMb : {48u, 96u}) {
        SCOPED_TRACE(testing::Message() << headroomMb << " MB to spare");
        EXPECT_EXIT(UploadUnderCap(headroomMb), testing::ExitedWithCode(0),
                    "loaded=0 texture=4242 bound=0 2d=0 1d=0 error=0\n"
                    "\\[BMP Unit\\] Couldn't load \"big.jpg\": GL cannot create a texture of "
                    "4096 x 4096 pixels: out of memory\n");
    }
}

TEST_F(UploadFailureTest, AnErrorGLHadRecordedBeforeIsNotTheUploads) {
    glEnable(0x1234); // GL_INVALID_ENUM, left for nobody to ask
    TDecodedImage image{2, 2, 4, std::vector<std::uint8_t>(16, 200)};
    TTextureName texture = Untouched;
    EXPECT_TRUE(UploadReaderImage(image, "BMP Unit", "small.jpg", texture));
    EXPECT_NE(texture, Untouched);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_TRUE(messages.empty());
}

} // namespace
