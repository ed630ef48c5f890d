/* The cheapest possible answer in 16 digits, as a yardstick for kestro-cli: plain
 * convolutions in double precision, printed one outcome a line as kestro-cli --profile
 * prints them. Not part of Kestro; see bench/limit/compare.sh.
 *
 *   double_convolution dice N S     N dice of S sides, one die at a time
 *   double_convolution binomial N P N copies of {0: 1 - P, 1: P}
 *   double_convolution repeat N     N copies of the profile read from standard input
 *                                   (whole quantities, a tab, a weight, one a line)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void print(long lowest, const double *w, long n) {
    for (long k = 0; k < n; ++k)
        if (w[k] > 0) printf("%ld\t%.17g\n", lowest + k, w[k]);
}

/* out = a * b, a of na entries, b of nb; out has na + nb - 1. */
static void convolve(const double *a, long na, const double *b, long nb, double *out) {
    memset(out, 0, sizeof(double) * (size_t)(na + nb - 1));
    for (long i = 0; i < nb; ++i) {
        const double bi = b[i];
        if (bi == 0) continue;
        for (long j = 0; j < na; ++j) out[i + j] += bi * a[j];
    }
}

static int repeat(const double *base, long span, long lowest, long n) {
    double *sum = malloc(sizeof(double) * (size_t)(n * (span - 1) + 1));
    double *next = malloc(sizeof(double) * (size_t)(n * (span - 1) + 1));
    if (!sum || !next) return 1;
    memcpy(sum, base, sizeof(double) * (size_t)span);
    long width = span;
    for (long k = 1; k < n; ++k) {
        convolve(sum, width, base, span, next);
        width += span - 1;
        double *t = sum;
        sum = next;
        next = t;
    }
    print(lowest * n, sum, width);
    return 0;
}

int main(int argc, char **argv) {
    if (argc >= 4 && strcmp(argv[1], "dice") == 0) {
        const long n = atol(argv[2]), s = atol(argv[3]);
        double *die = malloc(sizeof(double) * (size_t)s);
        for (long f = 0; f < s; ++f) die[f] = 1.0 / (double)s;
        return repeat(die, s, 1, n);
    }
    if (argc >= 4 && strcmp(argv[1], "binomial") == 0) {
        const long n = atol(argv[2]);
        const double p = atof(argv[3]);
        const double coin[2] = {1 - p, p};
        return repeat(coin, 2, 0, n);
    }
    if (argc >= 3 && strcmp(argv[1], "repeat") == 0) {
        const long n = atol(argv[2]);
        long quantities[100000];
        double weights[100000];
        long count = 0;
        while (count < 100000 && scanf("%ld %lf", &quantities[count], &weights[count]) == 2) ++count;
        if (count == 0) return 1;
        const long lowest = quantities[0], span = quantities[count - 1] - lowest + 1;
        double *base = calloc((size_t)span, sizeof(double));
        for (long i = 0; i < count; ++i) base[quantities[i] - lowest] = weights[i];
        return repeat(base, span, lowest, n);
    }
    fprintf(stderr, "usage: double_convolution dice N S | binomial N P | repeat N < profile\n");
    return 2;
}
