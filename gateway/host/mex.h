// The part of the host's array and MEX interfaces that the gateway uses,
// for building the module against the in-process host of host/host.h. The
// host provides every function declared here; the module only imports them.
#pragma once

#include <stddef.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#ifdef __cplusplus
extern "C" {
#endif

// An array of the host, seen only through the functions below.
typedef struct mxArray_tag mxArray;

// Row and column counts.
typedef size_t mwSize;

// Element indices, counted from 0 in column-major order.
typedef size_t mwIndex;

// Whether a new numeric array has an imaginary part.
typedef enum { mxREAL = 0, mxCOMPLEX = 1 } mxComplexity;

// Number of rows of an array.
mwSize mxGetM(const mxArray* array);

// Number of columns of an array.
mwSize mxGetN(const mxArray* array);

// First element of a double array's real data, in column-major order; the
// host rejects the request for an array of another class.
double* mxGetPr(const mxArray* array);

// True for a double array, real or complex, full or sparse.
bool mxIsDouble(const mxArray* array);

// True for an array with an imaginary part.
bool mxIsComplex(const mxArray* array);

// True for a sparse array.
bool mxIsSparse(const mxArray* array);

// A new m x n double matrix of zeros. Hosts export it under this versioned
// name; the macro keeps the plain one for callers.
mxArray* mxCreateDoubleMatrix_700(mwSize m, mwSize n, mxComplexity complexity);
#define mxCreateDoubleMatrix mxCreateDoubleMatrix_700

// A new m x n struct array whose elements all have the nfields fields
// named, each empty until it is set.
mxArray* mxCreateStructMatrix(mwSize m, mwSize n, int nfields, const char** fieldnames);

// Sets field number field (from 0, in creation order) of element index of a
// struct array to value, which the struct owns from then on.
void mxSetFieldByNumber(mxArray* array, mwIndex index, int field, mxArray* value);

// A new 1 x n char row holding the n characters of text.
mxArray* mxCreateString(const char* text);

// Reports the message to the caller and abandons the call: never returns.
void mexErrMsgTxt(const char* message);

// The module's entry point, the only symbol that it exports.
#if defined(__GNUC__)
__attribute__((visibility("default")))
#endif
void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

#ifdef __cplusplus
}
#endif
