// libjpeg's fatal errors as plain results, for the JPEG decoding and encoding code.
//
// libjpeg reports a fatal error by calling error_exit, which must not return. Ours leaves with
// longjmp to the setjmp in RunGuarded. Neither RunGuarded nor anything it calls (the step
// lambdas, libjpeg's C code, the callbacks here) may hold an object with a destructor, so the
// jump skips no cleanup: whatever needs releasing belongs to the caller of RunGuarded and is
// released there by RAII, however the libjpeg work ended.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

struct TJpegErrors {
    jpeg_error_mgr Manager; // first member: libjpeg hands back a pointer to it
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

[[noreturn]] inline void LeaveJpegWork(TJpegErrors& errors) {
    std::longjmp(errors.Jump, 1);
}

[[noreturn]] inline void OnJpegFatalError(j_common_ptr info) {
    auto& errors = *reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors.Message);
    LeaveJpegWork(errors);
}

// Warnings (corrupt or missing data the decoder recovers from) are ignored.
inline void IgnoreJpegMessage(j_common_ptr, int) {}

// Sets errors up as the error manager to hand to a libjpeg object's err field.
inline jpeg_error_mgr* InitJpegErrors(TJpegErrors& errors) {
    jpeg_error_mgr* manager = jpeg_std_error(&errors.Manager);
    manager->error_exit = OnJpegFatalError;
    manager->emit_message = IgnoreJpegMessage;
    errors.Message[0] = '\0';
    return manager;
}

// Runs step (libjpeg calls and plain arithmetic only, nothing with a destructor); false when
// libjpeg met a fatal error, whose text is then in errors.Message.
template <class Step> bool RunGuarded(TJpegErrors& errors, const Step& step) {
    if (setjmp(errors.Jump) != 0)
        return false;
    step();
    return true;
}
